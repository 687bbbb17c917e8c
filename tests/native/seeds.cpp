// Writes the fuzzers' seeds: small good pictures of every kind, so each
// fuzzer starts from inputs that reach past the first signature check, and
// copies beside them the committed inputs of earlier findings, which every
// run replays first.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/support/picturesamples.h"

namespace {

namespace fs = std::filesystem;

void put(const fs::path& folder, const std::string& name, const samples::Bytes& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: native_seeds CORPUS-FOLDER [COMMITTED-CORPUS-FOLDER]\n");
    return 2;
  }
  fs::path corpus = argv[1];
  try {
    if (argc == 3) {
      for (const fs::directory_entry& target : fs::directory_iterator(argv[2])) {
        if (!target.is_directory()) continue;
        fs::create_directories(corpus / target.path().filename());
        for (const fs::directory_entry& input : fs::directory_iterator(target.path()))
          fs::copy_file(input.path(), corpus / target.path().filename() / input.path().filename(),
                        fs::copy_options::overwrite_existing);
      }
    }
    put(corpus / "bitmap", "24bit.bmp", samples::bitmap24(5, 3));
    put(corpus / "bitmap", "topdown.bmp", samples::bitmap24(3, 2, true));
    put(corpus / "bitmap", "core8.bmp", samples::bitmapCore8(4, 2));
    put(corpus / "icon", "16.ico", samples::icon(16));
    put(corpus / "icon", "1.ico", samples::icon(1));
    put(corpus / "metafile", "placeable.wmf", samples::placeableMetafile(1440, 720, 1440));
    put(corpus / "metafile", "plain.wmf", samples::plainMetafile(80, 50));
    put(corpus / "enhmetafile", "frame.emf", samples::enhMetafile(5000, 2500));
    // Every record kind with counts, as it should be and as a hostile file
    // has it, so the fuzzers start inside each kind's checks.
    int n = 0;
    for (const samples::CountedRecord& c : samples::countedRecords()) {
      fs::path folder = corpus / (c.enhanced ? "enhmetafile" : "metafile");
      put(folder, "good" + std::to_string(++n), c.good);
      put(folder, "hostile" + std::to_string(n), c.hostile);
    }
    put(corpus / "jpeg", "baseline.jpg", samples::jpeg(17, 9));
    put(corpus / "jpeg", "progressive.jpg", samples::jpeg(16, 16, true));
    put(corpus / "gif", "plain.gif", samples::gif(7, 5));
    put(corpus / "gif", "interlaced.gif", samples::gif(9, 11, true));
    // The settings fuzzers read their input as a stream of choices; any
    // bytes make settings, so fixed pseudo-random ones start them off.
    std::mt19937 random(20261221);
    for (const char* name : {"zipwrite", "sfxcfg"}) {
      for (std::size_t length : {16, 200, 3000}) {
        samples::Bytes bytes(length);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        put(corpus / name, std::to_string(length), bytes);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}

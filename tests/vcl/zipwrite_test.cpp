#include "vcl/zipwrite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include <zlib.h>

#include "tests/support/zipread.h"

using namespace vcl;
using testing_support::Bytes;
using testing_support::le16;
using testing_support::le32;
using testing_support::readZip;

namespace {

class MemorySink : public ZipSink {
 public:
  // The start bytes play the stub: position begins at their length, so the writer's offsets count
  // from the first byte of the file.
  explicit MemorySink(Bytes start = {}) : bytes(std::move(start)) {}
  std::uint64_t position() const override { return bytes.size(); }
  void append(const void* data, std::size_t size) override {
    auto p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  }
  void rewrite(std::uint64_t offset, const void* data, std::size_t size) override {
    // Only bytes already appended may be replaced. When the assertion fails it leaves the function
    // before the copy.
    ASSERT_LE(offset + size, bytes.size());
    std::memcpy(bytes.data() + offset, data, size);
  }
  Bytes bytes;
};

// Lets the test look at the moment of every append.
class WatchedSink : public MemorySink {
 public:
  explicit WatchedSink(std::function<void()> seen) : seen_(std::move(seen)) {}
  void append(const void* data, std::size_t size) override {
    seen_();
    MemorySink::append(data, size);
  }

 private:
  std::function<void()> seen_;
};

// Counts bytes without keeping them, as if a huge stub stood in front.
class CountingSink : public ZipSink {
 public:
  explicit CountingSink(std::uint64_t start) : end(start) {}
  std::uint64_t position() const override { return end; }
  void append(const void*, std::size_t size) override { end += size; }
  // Replacing earlier bytes does not move the end, so there is nothing to count.
  void rewrite(std::uint64_t, const void*, std::size_t) override {}
  std::uint64_t end;
};

class MemorySource : public ZipSource {
 public:
  explicit MemorySource(const Bytes& b, std::size_t chunk = 1 << 20) : bytes_(b), chunk_(chunk) {}
  std::size_t read(void* buffer, std::size_t size) override {
    std::size_t n = std::min({size, chunk_, bytes_.size() - at_});
    // An empty vector's data() may be null, which memcpy must never get.
    if (n) std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  std::size_t consumed() const { return at_; }

 private:
  const Bytes& bytes_;
  std::size_t chunk_;
  std::size_t at_ = 0;
};

// Random bytes (a picture's entropy) then text that compresses well.
Bytes playerLike(std::size_t randomBytes, std::size_t textBytes, unsigned seed = 7) {
  std::mt19937 random(seed);
  Bytes b(randomBytes);
  for (auto& x : b) x = static_cast<std::uint8_t>(random());
  const std::string line = "<param name=\"columns\" value=\"4\">\r\n";
  // Every 4096 bytes the letters shift by 0, 1 or 2, so the text is not one line repeated
  // throughout.
  for (std::size_t i = 0; i < textBytes; ++i) b.push_back(static_cast<std::uint8_t>(line[i % line.size()] + (i / 4096) % 3));
  return b;
}

ZipEntryInfo entryInfo(const std::string& name) {
  ZipEntryInfo info;
  info.name = name;
  // The name goes into the archive, while the path is what a refusal quotes.
  info.path = "C:\\work\\" + name;
  info.modified = {0x6C23, 0x5A95};  // 13:33:06, 21 December 2025
  info.externalAttributes = 0x20;
  return info;
}

TEST(ZipWriter, OneEntryBehindAStubWithOffsetsFromTheFirstByte) {
  const Bytes stub(1000, 0xCC);
  MemorySink sink(stub);
  const Bytes player = playerLike(50000, 100000);
  ZipWriter writer(sink, 6);
  MemorySource source(player);
  writer.add(entryInfo("puzzle.exe"), source);
  writer.finish();
  const Bytes& file = sink.bytes;

  ASSERT_TRUE(std::equal(stub.begin(), stub.end(), file.begin()));
  const std::size_t S = stub.size();
  EXPECT_EQ(le32(file, S), 0x04034B50u);
  EXPECT_EQ(le16(file, S + 28), 0) << "no extra field";
  const std::uint32_t C = le32(file, S + 18);
  // Each part in turn: 30 of local header, 10 of name, C of data, 46 + 10 of central directory and
  // 22 of end record. The directory therefore starts at S + 40 + C and is 56 bytes long.
  EXPECT_EQ(file.size(), S + 30 + 10 + C + 46 + 10 + 22);
  EXPECT_EQ(le32(file, file.size() - 22), 0x06054B50u);
  EXPECT_EQ(le32(file, file.size() - 22 + 16), S + 40 + C);
  EXPECT_EQ(le32(file, file.size() - 22 + 12), 56u);

  const auto archive = readZip(file);
  EXPECT_EQ(archive.endOffset, file.size() - 22);
  EXPECT_EQ(archive.commentLength, 0);
  ASSERT_EQ(archive.entries.size(), 1u);
  const auto& e = archive.entries[0];
  EXPECT_EQ(e.name, "puzzle.exe");
  EXPECT_EQ(e.localHeaderOffset, S);
  EXPECT_EQ(e.versionMadeBy, 20);
  EXPECT_EQ(e.versionNeeded, 20);
  EXPECT_EQ(e.flags, 0);
  EXPECT_EQ(e.method, 8);
  EXPECT_EQ(e.time, 0x6C23);
  EXPECT_EQ(e.date, 0x5A95);
  EXPECT_EQ(e.internalAttributes, 0);
  EXPECT_EQ(e.externalAttributes, 0x20u);
  EXPECT_EQ(e.centralExtraLength, 0);
  EXPECT_EQ(e.commentLength, 0);
  EXPECT_LT(e.compressedSize, e.size);
  EXPECT_EQ(e.data, player);
}

TEST(ZipWriter, EntriesInOrderWhateverTheirSizes) {
  const Bytes empty;
  const Bytes small = {'h', 'i'};
  const Bytes large = playerLike(300000, 400000, 3);  // many blocks in and out
  const Bytes random = playerLike(200000, 0, 4);      // does not compress
  // Sizes at and just past whole multiples of 512 KB.
  const Bytes whole = playerLike(1 << 19, 1 << 19, 5);
  const Bytes past = playerLike((1 << 19) + 1, 0, 6);
  MemorySink sink(Bytes{'M', 'Z'});
  ZipWriter writer(sink, 6);
  const std::pair<const char*, const Bytes*> files[] = {
      {"empty.txt", &empty},   {"small.txt", &small}, {"large.bin", &large},
      {"random.bin", &random}, {"whole.bin", &whole}, {"past.bin", &past}};
  for (const auto& [name, bytes] : files) {
    MemorySource source(*bytes, 1000);  // short reads must not end an entry
    writer.add(entryInfo(name), source);
  }
  writer.finish();
  EXPECT_EQ(writer.count(), 6u);
  const auto archive = readZip(sink.bytes);
  ASSERT_EQ(archive.entries.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(archive.entries[i].name, files[i].first);
    EXPECT_EQ(archive.entries[i].data, *files[i].second) << files[i].first;
  }
}

TEST(ZipWriter, LetsTheCallerRunAfterEveryBlock) {
  const Bytes random = playerLike(1 << 20, 0);
  MemorySink sink;
  int blocks = 0;
  std::uint64_t lastSeen = 0;
  bool grew = true;
  ZipWriter writer(sink, 6, [&] {
    ++blocks;
    // Each call must find more bytes in the sink than the last, so a block has to be written
    // before the callback runs, not just compressed.
    grew = grew && sink.position() > lastSeen;
    lastSeen = sink.position();
  });
  MemorySource source(random);
  writer.add(entryInfo("random.bin"), source);
  writer.finish();
  // 1 MB of random bytes deflates to more than 16 blocks of 64 KB.
  EXPECT_GE(blocks, 17);
  EXPECT_TRUE(grew);
}

// zlib's own level-6 raw deflate of the whole input in one stream.
std::size_t singleStreamSize(const Bytes& data) {
  z_stream z{};
  // The negative window size asks for raw deflate without zlib's header and checksum, the form a
  // zip entry holds, so the sizes can be compared.
  EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // With room for the worst case, one call with Z_FINISH reaches the end of the stream.
  Bytes out(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  std::size_t size = z.total_out;
  deflateEnd(&z);
  return size;
}

// Several chunks go to the workers at once; whatever the sizes of the reads,
// the archive comes out byte for byte the same, its entry as small as one
// level-6 stream of the file, and every block is handed on by the caller's
// own thread.
TEST(ZipWriter, WorkersChangeNeitherTheBytesNorTheThreadThatRunsBetweenBlocks) {
  // Random bytes, then text of random words: the text tells a fast level
  // from level 6.
  Bytes data = playerLike(1 << 20, 0, 9);
  std::mt19937 random(5);
  std::vector<std::string> words(400);
  for (auto& word : words)
    for (unsigned n = 2 + random() % 8; n > 0; --n) word += static_cast<char>('a' + random() % 26);
  // Stops at the first word that reaches 4 MB, so the data is that long or a few bytes longer.
  while (data.size() < (4u << 20)) {
    const std::string& word = words[random() % words.size()];
    data.insert(data.end(), word.begin(), word.end());
    data.push_back(' ');
  }
  std::vector<Bytes> archives;
  std::set<std::thread::id> threads;
  // 997 fits no power of two, so its reads end at odd places in the blocks; 1 MB hands over many
  // blocks at once.
  for (std::size_t readSize : {997u, 65536u, 1u << 20}) {
    MemorySink sink(Bytes{'M', 'Z'});
    ZipWriter writer(sink, 6, [&] { threads.insert(std::this_thread::get_id()); });
    MemorySource source(data, readSize);
    writer.add(entryInfo("puzzle.exe"), source);
    writer.finish();
    archives.push_back(sink.bytes);
  }
  // Equality with a set of one also fails if the callback was not run at all.
  EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
  for (std::size_t i = 1; i < archives.size(); ++i) EXPECT_TRUE(archives[i] == archives[0]) << "archive " << i;

  const auto archive = readZip(archives[0]);
  ASSERT_EQ(archive.entries.size(), 1u);
  EXPECT_EQ(archive.entries[0].data, data);
  const double single = static_cast<double>(singleStreamSize(data));
  // Half a percent either way: above it, splitting the input into chunks would cost too much;
  // below it, the data would have been packed at another level than 6.
  EXPECT_LE(archive.entries[0].compressedSize, single * 1.005) << "one level-6 stream takes " << single;
  EXPECT_GE(archive.entries[0].compressedSize, single * 0.995) << "one level-6 stream takes " << single;
}

// However many workers deflate, an entry of several chunks comes out byte
// for byte the same, and only the caller's thread hands blocks on.
TEST(ZipWriter, OneTwoOrEightWorkersWriteTheSameBytes) {
  const std::size_t chunk = kZipChunkSize;
  const struct {
    const char* what;
    Bytes data;
  } inputs[] = {
      {"three whole chunks", playerLike(chunk, 2 * chunk, 11)},
      {"three chunks and a byte", playerLike(chunk + 1, 2 * chunk, 12)},
      {"twelve chunks, text after random bytes", playerLike(5 * chunk, 7 * chunk - 100, 13)},
  };
  for (const auto& input : inputs) {
    Bytes oneWorker;
    for (unsigned workers : {1u, 2u, 8u}) {
      SCOPED_TRACE(std::string(input.what) + ", " + std::to_string(workers) + " workers");
      std::set<std::thread::id> threads;
      MemorySink sink(Bytes{'M', 'Z'});
      ZipWriter writer(sink, 6, [&] { threads.insert(std::this_thread::get_id()); }, workers);
      MemorySource source(input.data, 65536);
      writer.add(entryInfo("puzzle.exe"), source);
      writer.finish();
      EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
      if (workers == 1) {
        const auto archive = readZip(sink.bytes);
        ASSERT_EQ(archive.entries.size(), 1u);
        EXPECT_EQ(archive.entries[0].data, input.data);
        oneWorker = sink.bytes;
      } else {
        EXPECT_TRUE(sink.bytes == oneWorker) << sink.bytes.size() << " bytes against " << oneWorker.size();
      }
    }
  }
}

// Before it writes the first deflated bytes, the writer has read the chunks
// that its workers deflate and one more: the worker count bounds both the
// threads and the memory of a large entry.
TEST(ZipWriter, ReadsAheadTheChunksItsWorkersDeflateAndOneMore) {
  const Bytes data = playerLike(0, 11 * kZipChunkSize);
  const struct {
    unsigned workers;
    std::size_t chunksRead;
  } cases[] = {{0, 2}, {1, 2}, {2, 3}, {8, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.workers) + " workers");
    MemorySource source(data);
    std::vector<std::size_t> readAtAppend;
    WatchedSink sink([&] { readAtAppend.push_back(source.consumed()); });
    ZipWriter writer(sink, 6, {}, c.workers);
    writer.add(entryInfo("puzzle.exe"), source);
    writer.finish();
    ASSERT_GE(readAtAppend.size(), 3u);
    EXPECT_EQ(readAtAppend[0], 0u) << "the local header goes first";
    EXPECT_EQ(readAtAppend[1], c.chunksRead * kZipChunkSize);
    EXPECT_EQ(readZip(sink.bytes).entries.at(0).data, data);
  }
}

TEST(ZipWriter, LevelsTradeSizeForSpeed) {
  const Bytes data = playerLike(20000, 300000);
  std::uint32_t sizes[3];
  const int levels[3] = {1, 6, 9};
  for (int i = 0; i < 3; ++i) {
    MemorySink sink;
    ZipWriter writer(sink, levels[i]);
    MemorySource source(data);
    writer.add(entryInfo("a"), source);
    writer.finish();
    const auto archive = readZip(sink.bytes);
    EXPECT_EQ(archive.entries[0].data, data);
    sizes[i] = archive.entries[0].compressedSize;
  }
  // Level 1 must be strictly larger than 6, but 9 may do no better than 6 on this data.
  EXPECT_GT(sizes[0], sizes[1]);
  EXPECT_GE(sizes[1], sizes[2]);
}

TEST(ZipWriter, AnArchiveReachingFourGigabytesIsRefusedNamingTheFile) {
  const Bytes data = playerLike(5000, 5000);
  MemorySink measure;
  {
    ZipWriter writer(measure, 6);
    MemorySource source(data);
    writer.add(entryInfo("puzzle.exe"), source);
    writer.finish();
  }
  // The largest start at which the finished archive still ends within the
  // 32-bit fields, and one byte more.
  const std::uint64_t fits = kZipMaxField - measure.bytes.size();
  {
    CountingSink sink(fits);
    ZipWriter writer(sink, 6);
    MemorySource source(data);
    writer.add(entryInfo("puzzle.exe"), source);
    writer.finish();
    EXPECT_EQ(sink.end, kZipMaxField);
  }
  CountingSink sink(fits + 1);
  ZipWriter writer(sink, 6);
  MemorySource source(data);
  try {
    // add must refuse, not finish. The entry's own data would end 77 bytes under the limit; it is
    // the 56 bytes of directory and 22 of end record still to come that pass it by one.
    writer.add(entryInfo("puzzle.exe"), source);
    FAIL() << "an archive past 4 GB was written";
  } catch (const EZipPackError& e) {
    EXPECT_NE(e.Message().find("C:\\work\\puzzle.exe"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("4 GB"), std::string::npos) << e.Message();
  }
  // A refused entry is not counted.
  EXPECT_EQ(writer.count(), 0u);
}

TEST(ZipWriter, AnUnknownLevelIsRefused) {
  MemorySink sink;
  // zlib's levels end at 9. The constructor takes the 12 without complaint, and the refusal comes
  // with the first entry.
  ZipWriter writer(sink, 12);
  const Bytes data = {1, 2, 3};
  MemorySource source(data);
  EXPECT_THROW(writer.add(entryInfo("a"), source), EZipPackError);
}

}  // namespace

#include "compiler/Compiler.h"

#include <windows.h>

#include "compiler/payload.h"
#include "vcl/app.h"
#include "vcl/files.h"
#include "vcl/screen.h"

static int filecount = 0;
static MapRecord maprec;
static CompileFile mapfile;
static CompileFile outfile;
static bool cancelled = false;

// The paths of this compile, and whether it broke off. A broken compile
// has shown its one message and leaves no working player behind.
static vcl::String playerpath;
static vcl::String programfolder;
static vcl::String mappath;
static bool broken = false;
static unsigned long playererror = 0;
// The directory's size so far: with the end marker it follows the last
// file, and the whole working player must stay within signed 32-bit
// positions for the player to reach its end.
static std::int64_t directorysize = 0;

namespace {

constexpr std::uint32_t buffersize = 2000;

void breakoff(const vcl::String& text) {
  if (broken) return;
  broken = true;
  vcl::Application.MessageBox(text + ".  Compilation Cancelled", "Compilation Failed", MB_OK);
}

void cannotwrite(const vcl::String& path, unsigned long code) {
  breakoff("Cannot write " + path + ": " + vcl::SystemReason(code));
}

void cannotread(const vcl::String& path, unsigned long code) {
  breakoff("Cannot read " + path + ": " + vcl::SystemReason(code));
}

void toolarge(const vcl::String& path) {
  breakoff("File: " + path + ", does not fit: a Windows puzzle cannot pass 2,147,483,647 bytes");
}

// The files that a broken compile leaves are removed: a working player
// without its directory or end marker must not be run or packed.
void discard() {
  quietclose(outfile);
  quietclose(mapfile);
  DeleteFileA(mappath.c_str());
  DeleteFileA(playerpath.c_str());
  vcl::Screen.setCursor(vcl::crDefault);
}

// Copies one open payload file to the end of outfile, block by block; each
// block is written straight after its read. behind is what must still fit
// after the file: the directory and the end marker.
void copyblocks(CompileFile& source, const vcl::String& path, std::int64_t at, std::int64_t behind) {
  static std::uint8_t buffer[buffersize];
  for (;;) {
    std::uint32_t n = 0;
    if (!source.read(buffer, buffersize, n)) return cannotread(path, source.ioresult());
    if (n == 0) return;
    if (!offsetfits(at + n + behind)) return toolarge(path);
    std::uint32_t w = 0;
    if (!outfile.write(buffer, n, w)) return cannotwrite(playerpath, outfile.ioresult());
    at += n;
  }
}

void writemaprecord() {
  MapBytes bytes = encodemaprecord(maprec);
  std::uint32_t written = 0;
  if (!mapfile.openreadwrite(mappath) || !mapfile.seekend() ||
      !mapfile.write(bytes.data(), maprecordsize, written))
    cannotwrite(mappath, mapfile.ioresult());
  quietclose(mapfile);
}

}  // namespace

unsigned long playercopyerror() { return playererror; }

void quietclose(CompileFile& file) {
  file.close();
  file.ioresult();
}

bool startplayer() {
  if (!CopyFileA((programfolder + "runtime.dll").c_str(), playerpath.c_str(), FALSE)) {
    playererror = GetLastError();
    if (playererror == 0) playererror = ERROR_GEN_FAILURE;
    return false;
  }
  if (!outfile.openreadwrite(playerpath) || !outfile.seekend()) {
    playererror = outfile.ioresult();
    if (playererror == 0) playererror = ERROR_OPEN_FAILED;
    quietclose(outfile);
    DeleteFileA(playerpath.c_str());
    return false;
  }
  return true;
}

void addfile(const vcl::String& path) {
  if (broken) return;
  if (!vcl::FileExists(path)) {
    vcl::Application.MessageBox("File: " + path + ", cannot be found.  Compilation Cancelled", "File Not Found",
                                MB_OK);
    cancelled = true;
    return;
  }
  std::int64_t start = 0;
  if (!outfile.position(start)) return cannotwrite(playerpath, outfile.ioresult());
  maprec.name = cutname(path);
  maprec.start = static_cast<std::int32_t>(start);

  CompileFile source;
  // A file that exists but cannot be opened (held by another program) is
  // left out without a word.
  if (!source.openread(path)) return;
  std::int64_t length = 0;
  const std::int64_t entrysize = static_cast<std::int64_t>(9 + maprec.name.size());
  const std::int64_t behind = directorysize + entrysize + static_cast<std::int64_t>(endmarker.size());
  if (source.samefile(outfile)) {
    // Its copy would read back every block just written, without end.
    breakoff("File: " + path + ", is the working player itself");
  } else if (!source.size(length)) {
    cannotread(path, source.ioresult());
  } else if (!offsetfits(start + length + behind)) {
    toolarge(path);
  } else {
    copyblocks(source, path, start, behind);
  }
  quietclose(source);
  if (broken) return;

  std::int64_t finish = 0;
  if (!outfile.position(finish)) return cannotwrite(playerpath, outfile.ioresult());
  maprec.finish = static_cast<std::int32_t>(finish);
  writemaprecord();
  if (broken) return;
  filecount = filecount + 1;
  directorysize += entrysize;
}

void writedirectory() {
  if (broken) return;
  if (!mapfile.openreadwrite(mappath)) return cannotread(mappath, mapfile.ioresult());
  for (int i = 0; i < filecount && !broken; ++i) {
    MapBytes bytes{};
    std::uint32_t got = 0;
    if (!mapfile.read(bytes.data(), maprecordsize, got)) {
      cannotread(mappath, mapfile.ioresult());
    } else if (got != maprecordsize) {
      cannotread(mappath, ERROR_HANDLE_EOF);
    } else {
      maprec = decodemaprecord(bytes);
      std::vector<std::uint8_t> entry = encodedirectoryentry(maprec);
      std::uint32_t written = 0;
      if (!outfile.write(entry.data(), static_cast<std::uint32_t>(entry.size()), written))
        cannotwrite(playerpath, outfile.ioresult());
    }
  }
  quietclose(mapfile);
  if (!broken) DeleteFileA(mappath.c_str());
}

void writetrailer() {
  if (broken) return;
  std::uint32_t written = 0;
  if (!outfile.write(endmarker.data(), endmarker.size(), written))
    return cannotwrite(playerpath, outfile.ioresult());
  quietclose(outfile);
  vcl::Screen.setCursor(vcl::crDefault);
}

bool compilepuzzle(const vcl::String& htmlfile, const CompileSources& sources) {
  cancelled = false;
  broken = false;
  playererror = 0;
  vcl::Screen.setCursor(vcl::crHourGlass);
  filecount = 0;
  directorysize = 0;
  playerpath = sources.tempexe;
  programfolder = sources.programfolder;
  mappath = programfolder + mapfilename;

  if (!startplayer()) {
    vcl::Screen.setCursor(vcl::crDefault);
    return false;
  }

  DeleteFileA(mappath.c_str());
  if (!mapfile.create(mappath)) cannotwrite(mappath, mapfile.ioresult());
  quietclose(mapfile);

  PayloadSources payload{htmlfile, sources.picture, sources.opening, sources.closing, sources.sound,
                         programfolder};
  for (const vcl::String& path : payloadlist(payload, vcl::FileExists)) {
    if (broken) break;
    addfile(path);
  }
  writedirectory();
  writetrailer();
  if (broken) {
    discard();
    return false;
  }
  return !cancelled;
}

#include "vcl/zippack.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "vcl/app.h"
#include "vcl/files.h"
#include "vcl/handles.h"
#include "vcl/paths.h"
#include "vcl/zipwrite.h"

namespace vcl {
namespace {

constexpr DWORD kCopyBlock = 64 * 1024;

[[noreturn]] void raiseNoRoom() { throw EZipPackError("Not enough room to write archive"); }

// A short write is what a full disk gives.
void writeAll(HANDLE file, const void* data, std::size_t size) {
  auto p = static_cast<const char*>(data);
  while (size > 0) {
    DWORD chunk = size > kCopyBlock ? kCopyBlock : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(file, p, chunk, &written, nullptr) || written != chunk) raiseNoRoom();
    p += chunk;
    size -= chunk;
  }
}

void seek(HANDLE file, std::uint64_t offset) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(file, to, nullptr, FILE_BEGIN)) raiseNoRoom();
}

// Copies what is left of from to the end of to; returns the bytes copied.
std::uint64_t copyRest(HANDLE from, const String& fromPath, HANDLE to, const std::function<void()>& onBlock) {
  auto buffer = std::make_unique<char[]>(kCopyBlock);
  std::uint64_t total = 0;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(from, buffer.get(), kCopyBlock, &got, nullptr)) throw EZipPackError("Cannot read file " + fromPath);
    // A successful read of no bytes is the end of the file.
    if (got == 0) return total;
    writeAll(to, buffer.get(), got);
    total += got;
    if (onBlock) onBlock();
  }
}

// Keeps its own count of the end position rather than asking the file. The handle is borrowed and
// must already stand at end when the sink is made.
class FileSink : public ZipSink {
 public:
  FileSink(HANDLE file, std::uint64_t end) : file_(file), end_(end) {}
  std::uint64_t position() const override { return end_; }
  void append(const void* data, std::size_t size) override {
    writeAll(file_, data, size);
    end_ += size;
  }
  // Overwrites bytes already written, so the range must lie before end_, which is not moved. The
  // file pointer goes back to the end afterwards, because append writes wherever it stands.
  void rewrite(std::uint64_t offset, const void* data, std::size_t size) override {
    seek(file_, offset);
    writeAll(file_, data, size);
    seek(file_, end_);
  }

 private:
  HANDLE file_;
  std::uint64_t end_;
};

// Borrows both the handle and the path; the path is held by reference, so its string must outlive
// the source.
class FileSource : public ZipSource {
 public:
  FileSource(HANDLE file, const String& path) : file_(file), path_(path) {}
  // May return less than asked, at most one block at a time; 0 means the end of the file.
  std::size_t read(void* buffer, std::size_t size) override {
    DWORD got = 0;
    DWORD want = size > kCopyBlock ? kCopyBlock : static_cast<DWORD>(size);
    if (!ReadFile(file_, buffer, want, &got, nullptr)) throw EZipPackError("Cannot read file " + path_);
    return got;
  }

 private:
  HANDLE file_;
  const String& path_;
};

FileHandle openForReading(const String& path) {
  // Others may read the file while it is packed, but not open it for writing.
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) throw EFOpenError(path);
  return file;
}

FileHandle create(const String& path) {
  // Read access is needed as well because the temporary file is read back through the same handle
  // that wrote it.
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw EFCreateError(path);
  return file;
}

// The last-write time as MS-DOS stores it: local time, two-second steps,
// 1980 to 2107. A time outside that range is stored as the earliest.
DosTime dosTimeOf(HANDLE file) {
  DosTime dos;
  FILETIME written, local;
  WORD date, time;
  if (GetFileTime(file, nullptr, nullptr, &written) && FileTimeToLocalFileTime(&written, &local) &&
      FileTimeToDosDateTime(&local, &date, &time)) {
    dos.date = date;
    dos.time = time;
  }
  return dos;
}

// A stored path: no drive, no leading separator, '/' between folders.
String storedName(const String& path, bool storePaths) {
  if (!storePaths) return ExtractFileName(path);
  String name = path;
  // "C:\docs\a.txt" loses its drive here and its leading backslash below, and is stored as
  // "docs/a.txt".
  if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  if (name.rfind("\\\\", 0) == 0) {
    // \\server\share\ names no folder of the archive's own.
    std::size_t share = name.find('\\', 2);
    std::size_t rest = share == String::npos ? String::npos : name.find('\\', share + 1);
    // "\\server\share\docs\a.txt" is cut to "\docs\a.txt". With nothing after the share, the name
    // becomes empty.
    name.erase(0, rest == String::npos ? name.size() : rest);
  }
  while (!name.empty() && (name[0] == '\\' || name[0] == '/')) name.erase(0, 1);
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

}  // namespace

int TZipPack::BuildSfxArchive(const String& stub, const String& output, const void* block, unsigned length) {
  const std::vector<String> files(FilesList.begin(), FilesList.end());
  String folder = TempPath.empty() ? TempDirectory() : TempPath;
  if (!folder.empty() && folder.back() != '\\' && folder.back() != ':') folder += '\\';
  const String tmpstub = folder + "tmpstub.exe";
  const std::function<void()> onBlock = [] { Application.ProcessMessages(); };

  bool tmpCreated = false;
  bool outputCreated = false;
  try {
    // Creating the output truncates it: it must not be a file to be read.
    if (SameFileName(output, stub) || SameFileName(output, tmpstub)) throw EFCreateError(output);
    for (const String& file : files)
      if (SameFileName(output, file)) throw EFCreateError(output);

    FileHandle tmp;
    {
      FileHandle in = openForReading(stub);
      tmp = create(tmpstub);
      tmpCreated = true;
      copyRest(in.get(), stub, tmp.get(), onBlock);
      writeAll(tmp.get(), block, length);
    }

    FileHandle out = create(output);
    outputCreated = true;
    seek(tmp.get(), 0);
    const std::uint64_t start = copyRest(tmp.get(), tmpstub, out.get(), onBlock);
    tmp.reset();

    FileSink sink(out.get(), start);
    ZipWriter writer(sink, PackLevel, onBlock);
    for (const String& file : files) {
      FileHandle in = openForReading(file);
      LARGE_INTEGER size;
      if (GetFileSizeEx(in.get(), &size) && static_cast<std::uint64_t>(size.QuadPart) > kZipMaxField)
        RaiseZipTooLarge(file);
      ZipEntryInfo info;
      info.name = storedName(file, StorePaths);
      info.path = file;
      info.modified = dosTimeOf(in.get());
      DWORD attributes = GetFileAttributesA(file.c_str());
      info.externalAttributes = attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes;
      FileSource source(in.get(), file);
      writer.add(info, source);
    }
    writer.finish();
    if (!CloseHandle(out.release())) raiseNoRoom();
    FilesList.Clear();
    ::DeleteFileA(tmpstub.c_str());
    return static_cast<int>(writer.count());
  } catch (...) {
    // The handles are closed by now, so both files can go.
    if (outputCreated) ::DeleteFileA(output.c_str());
    if (tmpCreated) ::DeleteFileA(tmpstub.c_str());
    FilesList.Clear();
    throw;
  }
}

}  // namespace vcl

/*
 * Wraps the ANSI Win32 file calls in plain functions and, on top of them, replaces a target file
 * by way of a temporary one. A replacement runs in a fixed order: the constructor creates the
 * temporary file, Write appends to it, Close flushes it and Commit moves it over the target. A
 * failure in the later steps goes through fail, which keeps the error code and removes the
 * temporary file, so that further calls return false.
 */
#include "vcl/files.h"

#include <windows.h>

#include <cstdint>
#include <memory>

#include "vcl/paths.h"

namespace vcl {

bool FileExists(const String& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const String& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFile(const String& path) { return ::DeleteFileA(path.c_str()) != 0; }

bool CopyFile(const String& from, const String& to, bool failIfExists) {
  return ::CopyFileA(from.c_str(), to.c_str(), failIfExists) != 0;
}

String TempDirectory() {
  char buffer[MAX_PATH + 1];
  DWORD length = GetTempPathA(sizeof buffer, buffer);
  // With too small a buffer the call returns the size it needs, which fails this test; a failed
  // call returns 0 and so gives an empty string too.
  return length < sizeof buffer ? String(buffer, length) : String();
}

namespace {

bool isRelative(const String& path) {
  const bool drive = path.size() >= 2 && path[1] == ':';
  return !drive && (path.empty() || (path[0] != '\\' && path[0] != '/'));
}

String currentFolder() {
  char buffer[MAX_PATH + 1];
  DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  String folder = length < sizeof buffer ? String(buffer, length) : String();
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

}  // namespace

String ExpandFileName(const String& path) {
  char buffer[MAX_PATH];
  DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
  if (length > 0 && length < sizeof buffer) return String(buffer, length);
  // Reached, for instance, when the full path outgrows the buffer: a 200-character folder and a
  // 100-character name give 301 with the backslash, so PathFits sees the excess.
  return isRelative(path) ? currentFolder() + path : path;
}

bool PathFits(const String& path) {
  return path.size() <= MaxPathLength && ExpandFileName(path).size() <= MaxPathLength;
}

bool SameFileName(const String& a, const String& b) {
  return LowerCase(ExpandFileName(a)) == LowerCase(ExpandFileName(b));
}

namespace {

// A name of at most room characters for the numberth try: long enough to
// be unlikely to meet a file of the person's, short enough for the room.
String temporaryName(std::size_t room, std::uint32_t number) {
  String digits;
  // The lowest base-36 digit comes first: 41 gives "51000" and 42 gives "61000". Cutting the
  // digits to the room therefore keeps the part that changes on each try; with room 5, 41 gives
  // "crv51".
  for (int i = 0; i < 5; ++i, number /= 36) digits += "0123456789abcdefghijklmnopqrstuvwxyz"[number % 36];
  if (room >= 12) return "crv" + digits + ".tmp";
  if (room >= 8) return "crv" + digits;
  if (room >= 4) return "crv" + digits.substr(0, room - 3);
  return digits.substr(0, room);
}

bool refusesReplacement(const String& target) {
  const DWORD attributes = GetFileAttributesA(target.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

constexpr int kNameTries = 200;

}  // namespace

TFileReplacement::TFileReplacement(const String& target) : target_(target) {
  const String folder = ExtractFilePath(target);
  const String name = ExtractFileName(target);
  if (name.empty()) {
    error_ = ERROR_INVALID_NAME;
    return;
  }
  // Wine's MoveFileEx replaces read-only files, where Windows refuses.
  if (refusesReplacement(target)) {
    error_ = ERROR_ACCESS_DENIED;
    return;
  }
  static std::uint32_t counter = GetTickCount() ^ (GetCurrentProcessId() << 16);
  for (int tries = 0; tries < kNameTries; ++tries) {
    const String candidate = temporaryName(name.size(), counter++);
    // If target does not exist yet, its own name could be created as the temporary file, and the
    // move would then have one path on both sides.
    if (LowerCase(candidate) == LowerCase(name)) continue;
    HANDLE file = CreateFileA((folder + candidate).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      temporary_ = folder + candidate;
      file_.reset(file);
      return;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      error_ = error;
      return;
    }
  }
  error_ = ERROR_FILE_EXISTS;
}

TFileReplacement::~TFileReplacement() {
  if (committed_ || temporary_.empty()) return;
  // The file was opened without sharing, so it has to be closed before the system will delete it.
  file_.reset();
  ::DeleteFileA(temporary_.c_str());
}

bool TFileReplacement::fail(unsigned long error) {
  // error_ must not stay 0 here, because Write and Close test it to refuse further work.
  error_ = error ? error : ERROR_GEN_FAILURE;
  file_.reset();
  if (!temporary_.empty()) ::DeleteFileA(temporary_.c_str());
  temporary_.clear();
  return false;
}

bool TFileReplacement::Write(const void* data, std::size_t size) {
  if (error_ || !file_) return false;
  auto p = static_cast<const char*>(data);
  while (size > 0) {
    // WriteFile counts in a DWORD, so the data goes out in pieces of at most 1 MiB: 2.5 MiB is
    // written as 1, 1 and 0.5.
    const DWORD chunk = size > (1u << 20) ? (1u << 20) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(file_.get(), p, chunk, &written, nullptr)) return fail(GetLastError());
    if (written != chunk) return fail(ERROR_DISK_FULL);
    p += chunk;
    size -= chunk;
  }
  return true;
}

bool TFileReplacement::Close() {
  if (error_) return false;
  if (!file_) return true;
  if (!FlushFileBuffers(file_.get())) return fail(GetLastError());
  // Closed by hand after release, so that a failing close is reported and the wrapper does not
  // close the handle again.
  if (!CloseHandle(file_.release())) return fail(GetLastError());
  return true;
}

bool TFileReplacement::Commit() {
  if (!Close()) return false;
  if (refusesReplacement(target_)) return fail(ERROR_ACCESS_DENIED);
  if (!MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return fail(GetLastError());
  committed_ = true;
  return true;
}

unsigned long WriteWholeFile(const String& target, const String& text) {
  TFileReplacement file(target);
  if (file.Write(text.data(), text.size())) file.Commit();
  return file.Error();
}

unsigned long CopyWholeFile(const String& from, const String& target) {
  FileHandle source(CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!source) return GetLastError();
  TFileReplacement file(target);
  constexpr DWORD kBlock = 64 * 1024;
  auto buffer = std::make_unique<char[]>(kBlock);
  for (DWORD got = 1; got > 0;) {
    // The error code is read before file's destructor deletes the temporary file, so that call
    // cannot change it.
    if (!ReadFile(source.get(), buffer.get(), kBlock, &got, nullptr)) return GetLastError();
    if (!file.Write(buffer.get(), got)) return file.Error();
  }
  FILETIME written;
  // Has to stand after the last write, which would renew the time, and before Commit, which closes
  // the handle.
  if (GetFileTime(source.get(), nullptr, nullptr, &written)) SetFileTime(file.Handle(), nullptr, nullptr, &written);
  file.Commit();
  return file.Error();
}

}  // namespace vcl

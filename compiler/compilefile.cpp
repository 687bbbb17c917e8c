/*
 * Wraps one Win32 file handle; each failing call returns false and leaves the system's code in
 * error_ until ioresult() takes it. The public opens all go through open(), which closes an
 * earlier file first. A success does not clear an older code and a new failure replaces it, so
 * take the code right after the call that failed.
 */
#include "compiler/compilefile.h"

#include <windows.h>

#include <utility>

// Call this straight after the failing system call, because another call can replace the thread's
// last error. Code 0 becomes ERROR_GEN_FAILURE, so that a recorded failure cannot be mistaken for
// none.
bool CompileFile::fail() {
  error_ = GetLastError();
  if (error_ == 0) error_ = ERROR_GEN_FAILURE;
  return false;
}

bool CompileFile::open(const vcl::String& path, unsigned long access, unsigned long disposition) {
  close();
  handle_ = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  return handle_ != INVALID_HANDLE_VALUE || fail();
}

bool CompileFile::openread(const vcl::String& path) { return open(path, GENERIC_READ, OPEN_EXISTING); }

bool CompileFile::openreadwrite(const vcl::String& path) {
  return open(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
}

bool CompileFile::create(const vcl::String& path) {
  return open(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
}

bool CompileFile::isopen() const { return handle_ != INVALID_HANDLE_VALUE; }

bool CompileFile::read(void* buffer, std::uint32_t n, std::uint32_t& got) {
  DWORD done = 0;
  BOOL ok = ReadFile(handle_, buffer, n, &done, nullptr);
  got = done;
  return ok || fail();
}

bool CompileFile::write(const void* buffer, std::uint32_t n, std::uint32_t& written) {
  written = 0;
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  // A write may take only part of the block: if 1500 of 2000 bytes go out, the next turn offers
  // the remaining 500 from offset 1500.
  while (written < n) {
    DWORD done = 0;
    if (!WriteFile(handle_, bytes + written, n - written, &done, nullptr)) {
      written += done;
      return fail();
    }
    // Without this exit, a write that takes nothing would repeat for ever.
    if (done == 0) {
      error_ = ERROR_DISK_FULL;
      return false;
    }
    written += done;
  }
  return true;
}

bool CompileFile::position(std::int64_t& offset) {
  LONG high = 0;
  // INVALID_SET_FILE_POINTER is also a valid low half of a large position, so only the last error,
  // cleared beforehand, tells a failure from a result.
  SetLastError(NO_ERROR);
  DWORD low = SetFilePointer(handle_, 0, &high, FILE_CURRENT);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return fail();
  offset = (static_cast<std::int64_t>(high) << 32) | low;
  return true;
}

bool CompileFile::size(std::int64_t& bytes) {
  DWORD high = 0;
  SetLastError(NO_ERROR);
  DWORD low = GetFileSize(handle_, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return fail();
  bytes = (static_cast<std::int64_t>(high) << 32) | low;
  return true;
}

bool CompileFile::seek(std::int64_t offset) {
  LONG high = static_cast<LONG>(offset >> 32);
  SetLastError(NO_ERROR);
  DWORD low = SetFilePointer(handle_, static_cast<LONG>(offset & 0xFFFFFFFF), &high, FILE_BEGIN);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return fail();
  return true;
}

bool CompileFile::seekend() {
  std::int64_t bytes = 0;
  return size(bytes) && seek(bytes);
}

bool CompileFile::samefile(const CompileFile& other) const {
  BY_HANDLE_FILE_INFORMATION mine, theirs;
  if (!GetFileInformationByHandle(handle_, &mine) || !GetFileInformationByHandle(other.handle_, &theirs))
    return false;
  // Some network redirectors give every file the index 0: that tells nothing.
  if (mine.nFileIndexHigh == 0 && mine.nFileIndexLow == 0) return false;
  // A file index is unique only within its volume, so the serial number must match too.
  return mine.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber && mine.nFileIndexHigh == theirs.nFileIndexHigh &&
         mine.nFileIndexLow == theirs.nFileIndexLow;
}

unsigned long CompileFile::ioresult() { return std::exchange(error_, 0); }

void CompileFile::close() {
  if (!isopen()) return;
  if (!CloseHandle(handle_)) fail();
  // The handle is given up even when closing failed, so the destructor does not close it again.
  handle_ = INVALID_HANDLE_VALUE;
}

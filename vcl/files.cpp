/*
 * Wraps Win32 file calls so that callers pass a String and learn of a failure from the returned
 * value alone.
 */
#include "vcl/files.h"

#include <windows.h>

namespace vcl {

bool FileExists(const String& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const String& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would pass
  // for a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFile(const String& path) { return ::DeleteFileA(path.c_str()) != 0; }

bool CopyFile(const String& from, const String& to, bool failIfExists) {
  return ::CopyFileA(from.c_str(), to.c_str(), failIfExists) != 0;
}

String TempDirectory() {
  char buffer[MAX_PATH + 1];
  DWORD length = GetTempPathA(sizeof buffer, buffer);
  return length < sizeof buffer ? String(buffer, length) : String();
}

}  // namespace vcl

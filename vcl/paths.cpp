/*
 * Cuts path text at its last separator and changes ASCII case, without touching the disk.
 */
#include "vcl/paths.h"

namespace vcl {
namespace {

// The index just past the last separator: C:\a\b.txt gives 5, C:x gives 2.
String::size_type folderEnd(const String& path) {
  auto pos = path.find_last_of("\\:");
  return pos == String::npos ? 0 : pos + 1;
}

}  // namespace

String ExtractFilePath(const String& path) { return path.substr(0, folderEnd(path)); }

String ExtractFileName(const String& path) { return path.substr(folderEnd(path)); }

String ChangeFileExt(const String& path, const String& ext) {
  // Searching for separators too protects dots in folder names: a.b\c with .x becomes a.b\c.x.
  auto pos = path.find_last_of(".\\:");
  if (pos != String::npos && path[pos] == '.') return path.substr(0, pos) + ext;
  return path + ext;
}

String LowerCase(const String& text) {
  String out = text;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

String UpperCase(const String& text) {
  String out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace vcl

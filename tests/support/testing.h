// Helpers shared by the tests: temporary folders on the prefix's C: drive,
// whole-file reads and writes, and the paths of the stand-in programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

// A new, empty folder under the system's temporary folder, removed with all
// it holds when the object goes. path() ends with a backslash.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // path() + name
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

Bytes readFile(const std::string& path);
std::string readText(const std::string& path);
void writeFile(const std::string& path, const Bytes& bytes);
void writeText(const std::string& path, const std::string& text);
bool exists(const std::string& path);
void makeFolder(const std::string& path);
// Removes a folder and everything below it; no error when it is missing.
void removeTree(const std::string& path);

// A Linux path as wine sees it (Z: maps the root).
std::string windowsPath(const std::string& unixPath);
// A stand-in program or file built with the tests.
std::string fixture(const std::string& name);

}  // namespace testing_support

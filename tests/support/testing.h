// Helpers shared by the tests: temporary folders on the prefix's C: drive,
// whole-file reads and writes, the paths of the stand-in programs and
// starting them.
#pragma once

#include <cstdint>
#include <optional>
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

// n bytes that do not compress, the same for the same seed.
Bytes randomBytes(std::size_t n, unsigned seed);

Bytes readFile(const std::string& path);
std::string readText(const std::string& path);
void writeFile(const std::string& path, const Bytes& bytes);
void writeText(const std::string& path, const std::string& text);
bool exists(const std::string& path);
void makeFolder(const std::string& path);
// Removes a folder and everything below it; no error when it is missing.
void removeTree(const std::string& path);
// The names in a folder (path ending in a backslash), sorted; none when it
// is missing.
std::vector<std::string> filesIn(const std::string& folder);
// Waits (bounded) for a file that another program writes, and reads it.
std::optional<std::string> waitForFile(const std::string& path, unsigned long timeoutMs = 10000);

// A Linux path as wine sees it (Z: maps the root).
std::string windowsPath(const std::string& unixPath);
// A stand-in program or file built with the tests.
std::string fixture(const std::string& name);

// A folder on one of the small disks that tests/support/disks.sh mounts
// under CARVELLE_DISKS ("full" or "readonly"), ending in a backslash; empty
// when that disk is not mounted (mounting needs root).
std::string smallDisk(const std::string& name);
// The size in bytes of the "full" disk.
std::int64_t fullDiskCapacity();
// Fills the disk that holds filler (a new file) until about leave bytes
// stay free: the filler takes all there is, then gives leave bytes back.
void fillDisk(const std::string& filler, std::uint64_t leave = 0);

// A new folder below base (a folder path ending in a backslash) whose path,
// with its trailing backslash, has exactly length characters; made of
// nested folders of at most 200 characters each.
std::string folderOfLength(const std::string& base, std::size_t length);

// A program started with the given command line (the program's own arguments
// come after its name there); throws when it cannot be started. One still
// running when the object goes is ended.
class StartedProgram {
 public:
  StartedProgram(const std::string& path, std::string commandLine);
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  unsigned long id() const { return id_; }
  // Waits (bounded) for the program to end; false when it still runs.
  bool wait(unsigned long timeoutMs);
  // STILL_ACTIVE while it runs.
  unsigned long exitCode() const;

 private:
  void* process_;
  void* thread_;
  unsigned long id_;
};

// Drops the quit requests in this thread's queue: one left by a test that
// closed its main window without running the loop would end the next
// test's loop at once.
void dropQuitRequests();

// Starts a program and waits for it to end; its exit code. Throws when it
// cannot be started or has not ended within the time given.
unsigned long runProgram(const std::string& path, const std::string& commandLine, unsigned long timeoutMs);

}  // namespace testing_support

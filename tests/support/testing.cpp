/*
 * Gives the tests their files, folders, full disks and child processes through plain Win32 and C
 * runtime calls. Folders made by TempFolder are emptied again by removeTree, and runProgram is a
 * StartedProgram that is waited for and then asked for its exit code. Setup that fails mostly
 * throws std::runtime_error, while removal ignores errors so that it can run in destructors.
 * Folder paths are joined by plain appending, so apart from removeTree and makeFolder the helpers
 * expect a trailing backslash.
 */
#include "tests/support/testing.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "vcl/sysutils.h"

namespace testing_support {

TempFolder::TempFolder() {
  char base[MAX_PATH + 1];
  GetTempPathA(sizeof base, base);
  static unsigned counter = 0;
  for (;;) {
    char name[MAX_PATH + 64];
    // The process id keeps test programs running side by side apart, and the counter does so for
    // folders within one process: process 1234 makes carvtest-1234-1, then carvtest-1234-2. A name
    // left over from an earlier process with the same id is skipped by the loop.
    std::snprintf(name, sizeof name, "%scarvtest-%lu-%u\\", base, GetCurrentProcessId(), ++counter);
    if (CreateDirectoryA(name, nullptr)) {
      path_ = name;
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create temporary folder");
  }
}

TempFolder::~TempFolder() { removeTree(path_); }

Bytes randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  Bytes b(n);
  // Keeps the low eight bits of each number. The standard fixes the sequence of mt19937, so a seed
  // gives the same bytes with any library.
  for (auto& x : b) x = static_cast<std::uint8_t>(random());
  return b;
}

Bytes readFile(const std::string& path) {
  Bytes bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot open " + path);
  std::uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

std::string readText(const std::string& path) {
  Bytes bytes = readFile(path);
  return std::string(bytes.begin(), bytes.end());
}

void writeFile(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot create " + path);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void writeText(const std::string& path, const std::string& text) {
  writeFile(path, Bytes(text.begin(), text.end()));
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A folder that is already there counts as made; a missing parent throws, since only the last
// level is created.
void makeFolder(const std::string& path) {
  if (!CreateDirectoryA(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    throw std::runtime_error("cannot create folder " + path);
}

void removeTree(const std::string& path) {
  std::string folder = path;
  // Callers pass the path with or without its trailing backslash; without it the search pattern
  // and the child paths below get exactly one.
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      std::string child = folder + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        removeTree(child);
      } else {
        // DeleteFile refuses a read-only file, so the attributes are reset first.
        SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(child.c_str());
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  // Works only on an empty folder, hence after the loop and after the search handle is closed.
  RemoveDirectoryA(folder.c_str());
}

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  // The star is appended directly: without the trailing backslash this would search the parent for
  // names that begin like the folder. Subfolders are listed along with files.
  HANDLE find = FindFirstFileA((folder + "*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> waitForFile(const std::string& path, unsigned long timeoutMs) {
  // The file may appear, or be replaced by a late writer, between the look
  // and the open; an open that fails is tried again until the time is up.
  const DWORD start = GetTickCount();
  for (;;) {
    if (exists(path)) {
      try {
        return readText(path);
      } catch (const std::runtime_error&) {
      }
    }
    // Checked after the look, so a timeout of 0 still tries once. The unsigned difference stays
    // right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (GetTickCount() - start > timeoutMs) return std::nullopt;
    Sleep(20);
  }
}

std::string windowsPath(const std::string& unixPath) {
  std::string out = "Z:";
  // "/srv/disks" becomes "Z:\srv\disks".
  for (char c : unixPath) out += c == '/' ? '\\' : c;
  return out;
}

std::string fixture(const std::string& name) {
  const char* folder = std::getenv("CARVELLE_FIXTURES");
  if (!folder) throw std::runtime_error("CARVELLE_FIXTURES is not set");
  return windowsPath(folder) + "\\" + name;
}

namespace {
std::string disksFolder() {
  const char* folder = std::getenv("CARVELLE_DISKS");
  return folder ? windowsPath(folder) + "\\" : "";
}
}  // namespace

std::string smallDisk(const std::string& name) {
  const std::string folder = disksFolder();
  // The marker lies beside the disk's folder, not in it: "readonly" is mounted when readonly.ready
  // exists.
  if (folder.empty() || !exists(folder + name + ".ready")) return "";
  return folder + name + "\\";
}

// The marker of the "full" disk holds its capacity as text. Reading throws when it is missing, so
// check smallDisk("full") first.
std::int64_t fullDiskCapacity() { return std::stoll(readText(disksFolder() + "full.ready")); }

void fillDisk(const std::string& filler, std::uint64_t leave) {
  HANDLE file = CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + filler);
  // Smaller and smaller writes take up the last partial blocks too.
  const std::string block(65536, 'f');
  std::uint64_t size = 0;
  // Chunks go 65536, 4096, 256, 16, 1, and then the division gives 0 and ends the loop. Each size
  // is written until a write fails or comes up short; what a short write did store is added after
  // the inner loop, so size stays the true length of the file.
  for (DWORD chunk = 65536; chunk > 0; chunk /= 16) {
    DWORD written = 0;
    while (WriteFile(file, block.data(), chunk, &written, nullptr) && written == chunk) size += chunk;
    size += written;
  }
  LARGE_INTEGER end;
  // The file is cut back by leave bytes: 1048576 written with 4096 to leave ends at 1044480. A
  // filler shorter than leave is cut to nothing instead of wrapping below zero.
  end.QuadPart = static_cast<LONGLONG>(size > leave ? size - leave : 0);
  const bool shrunk = leave == 0 || (SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
  CloseHandle(file);
  if (!shrunk) throw std::runtime_error("cannot shrink " + filler);
}

std::string folderOfLength(const std::string& base, std::size_t length) {
  // One more folder needs at least one letter and its backslash.
  if (length < base.size() + 2) throw std::runtime_error("no folder of " + std::to_string(length) + " below " + base);
  std::string folder = base;
  for (char letter = 'a'; folder.size() < length; ++letter) {
    // With a base of 20 characters and a length of 300, 280 are left: 100 times 'a' and a
    // backslash. Then 179 are left: 178 times 'b' and a backslash, which makes 300. Splitting only
    // above 201 leaves at least 101 for the next folder, so the last one always has room for a
    // name.
    const std::size_t left = length - folder.size();
    // Each folder adds its name and a backslash; the last one takes the rest.
    const std::size_t name = left > 201 ? 100 : left - 1;
    folder += std::string(name, letter) + "\\";
    makeFolder(folder);
  }
  return folder;
}

// The command line is taken by value because CreateProcessA wants a writable buffer.
StartedProgram::StartedProgram(const std::string& path, std::string commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    // Fetched before the message is built, as later system calls may overwrite it.
    const DWORD error = GetLastError();
    throw std::runtime_error("cannot start " + path + ": " + vcl::SystemReason(error));
  }
  process_ = process.hProcess;
  thread_ = process.hThread;
  id_ = process.dwProcessId;
}

StartedProgram::~StartedProgram() {
  // A wait of 0 only asks whether the program has ended; the handles must stay open until after
  // this.
  if (!wait(0)) TerminateProcess(process_, 1);
  CloseHandle(thread_);
  CloseHandle(process_);
}

bool StartedProgram::wait(unsigned long timeoutMs) { return WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0; }

unsigned long StartedProgram::exitCode() const {
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_, &code);
  return code;
}

void dropQuitRequests() {
  MSG msg;
  // The filter takes quit messages only and leaves everything else in the queue.
  while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

unsigned long runProgram(const std::string& path, const std::string& commandLine, unsigned long timeoutMs) {
  StartedProgram program(path, commandLine);
  // Throwing destroys program, whose destructor ends the process, so a timeout leaves nothing
  // running.
  if (!program.wait(timeoutMs))
    throw std::runtime_error(path + " did not end within " + std::to_string(timeoutMs) + " ms");
  return program.exitCode();
}

}  // namespace testing_support

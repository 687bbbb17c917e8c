// File routines over Win32.
#pragma once

#include <windows.h>

#include <cstddef>

#include "vcl/handles.h"
#include "vcl/sysutils.h"

// The layer's own DeleteFile and CopyFile take the place of the system's
// macros of those names; the system's functions are called by their A names.
#undef DeleteFile
#undef CopyFile

namespace vcl {

// The longest path, in characters, that the ANSI file routines take.
constexpr std::size_t MaxPathLength = MAX_PATH - 1;

// True for an existing file; false for a missing name or a folder.
bool FileExists(const String& path);
bool DirectoryExists(const String& path);
bool DeleteFile(const String& path);
// CopyFileA; with failIfExists false an existing target is replaced.
bool CopyFile(const String& from, const String& to, bool failIfExists);
// The system's temporary folder, with its trailing backslash.
String TempDirectory();

// The full path that path names, resolved as the system resolves it (a
// relative path against the current folder). Where the system cannot,
// because the full path would pass MaxPathLength, a relative path joined to
// the current folder, else path itself.
String ExpandFileName(const String& path);
// True when path, and the full path it names, are within MaxPathLength.
bool PathFits(const String& path);
// True when both name the same full path, without regard to case.
bool SameFileName(const String& a, const String& b);

// A new file for target, written beside it and moved over it only once it
// is whole, so that a failure never leaves target cut short or gone. The
// temporary file stands in target's folder, is created exclusively (no file
// that is there already is ever taken) and has a name no longer than
// target's own, so it fits wherever target fits. It is removed on every way
// out but a successful Commit. A read-only target, or a folder, is refused
// as Windows refuses to replace it.
class TFileReplacement {
 public:
  explicit TFileReplacement(const String& target);
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  // 0 while all went well; else the system's error code of the call that
  // failed, and the temporary file is gone.
  unsigned long Error() const { return error_; }
  const String& TemporaryName() const { return temporary_; }
  // The temporary file, open for writing until Close or Commit.
  HANDLE Handle() const { return file_.get(); }

  // Appends to the temporary file; a write that falls short is a full disk.
  bool Write(const void* data, std::size_t size);
  // Closes the temporary file, so that another writer may write its path.
  bool Close();
  // Closes the temporary file if it is open, then moves it over target.
  bool Commit();

 private:
  bool fail(unsigned long error);

  String target_;
  String temporary_;
  FileHandle file_;
  unsigned long error_ = 0;
  bool committed_ = false;
};

// Writes text as the whole of target through a replacement. 0, or the
// system's error code of the call that failed.
unsigned long WriteWholeFile(const String& target, const String& text);
// Copies from to target the same way, with from's last-write time.
unsigned long CopyWholeFile(const String& from, const String& target);

}  // namespace vcl

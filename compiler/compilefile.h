// The compiler's files: raw bytes through the Win32 file calls. Failures
// are kept as the system's error code, to be taken with ioresult(), instead
// of being raised.
#pragma once

#include <cstdint>

#include "vcl/sysutils.h"

class CompileFile {
 public:
  CompileFile() = default;
  ~CompileFile() { close(); }
  CompileFile(const CompileFile&) = delete;
  CompileFile& operator=(const CompileFile&) = delete;

  // Each open lets other processes read and write the file meanwhile.
  bool openread(const vcl::String& path);       // an existing file, read only
  bool openreadwrite(const vcl::String& path);  // an existing file
  bool create(const vcl::String& path);         // created, or cut to nothing
  bool isopen() const;

  // got is what arrived; fewer than n bytes is not an error.
  bool read(void* buffer, std::uint32_t n, std::uint32_t& got);
  // Writes all n bytes or fails; written is what reached the file. A system
  // that takes fewer bytes without saying why is taken to be out of space.
  bool write(const void* buffer, std::uint32_t n, std::uint32_t& written);
  bool position(std::int64_t& offset);
  bool size(std::int64_t& bytes);
  bool seek(std::int64_t offset);
  bool seekend();
  // True when both are open on the same file, whatever the paths they were
  // opened by.
  bool samefile(const CompileFile& other) const;

  // The system's code of the last failure, 0 when none; taking it clears it.
  unsigned long ioresult();
  // Closes the file if it is open; the error of the close is kept.
  void close();

 private:
  bool fail();
  bool open(const vcl::String& path, unsigned long access, unsigned long disposition);

  void* handle_ = reinterpret_cast<void*>(-1);
  unsigned long error_ = 0;
};

// Strings, exceptions and the system's error texts.
#pragma once

#include <exception>
#include <string>

namespace vcl {

// The program's strings are 8-bit text in the system's ANSI code page.
using String = std::string;

class TObject {
 public:
  virtual ~TObject() = default;
};

class Exception : public std::exception {
 public:
  explicit Exception(String message) : message_(std::move(message)) {}
  const String& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  String message_;
};

// A value that does not fit the field it is stored into.
class ERangeError : public Exception {
 public:
  ERangeError() : Exception("Range check error") {}
};

// A failed system call: "Win32 Error.  Code: %d." LF and the system's text,
// or "A Win32 API function failed" when the code is 0.
class EWin32Error : public Exception {
 public:
  explicit EWin32Error(unsigned long code);
  unsigned long ErrorCode() const { return code_; }

 private:
  unsigned long code_;
};

// "Cannot open file %s"
class EFOpenError : public Exception {
 public:
  explicit EFOpenError(const String& path) : Exception("Cannot open file " + path) {}
};

// "Cannot create file %s"
class EFCreateError : public Exception {
 public:
  explicit EFCreateError(const String& path) : Exception("Cannot create file " + path) {}
};

// The system's description of an error code, without the trailing line
// break and full stop that FormatMessage leaves; empty when it has none.
String SysErrorMessage(unsigned long code);
// The reason the program's messages name for a failed system call: the
// system's description, or "System error code N" when it has none.
String SystemReason(unsigned long code);

// Text of the system's Unicode side (the edit boxes, the name box of a
// file dialog) and the program's strings. The system's own conversion to
// the code page puts '?' or a look-alike ("best fit") where the code page
// lacks a character; WideToCodePage puts '?' only, and is false when it had
// to.
std::wstring CodePageToWide(const String& text);
bool WideToCodePage(const std::wstring& wide, String& text);

// Raises EWin32Error for the calling thread's last error.
[[noreturn]] void RaiseLastWin32Error();

}  // namespace vcl

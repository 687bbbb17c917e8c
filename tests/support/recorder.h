// The stand-in recorder as the program that a shell association starts: it
// writes the command line it was started with to the record named by
// CARVELLE_RECORD.
#pragma once

#include <optional>
#include <string>

#include "tests/support/testing.h"

namespace testing_support {

// Points CARVELLE_RECORD at a record of its own; removes it again when the
// object goes.
class ShellRecorder {
 public:
  ShellRecorder();
  ~ShellRecorder();
  ShellRecorder(const ShellRecorder&) = delete;
  ShellRecorder& operator=(const ShellRecorder&) = delete;

  // The stand-in recorder's file.
  const std::string& program() const { return program_; }
  // The command to register for an association: the recorder, handed the
  // file or address to open as one quoted argument.
  std::string command() const { return "\"" + program_ + "\" \"%1\""; }

  // Forgets the last start.
  void clear();
  bool started() const;
  // Waits (bounded) for the recorder and gives the file or address it was
  // handed; nothing when it was not started.
  std::optional<std::string> opened(unsigned long timeoutMs = 10000);

 private:
  std::string program_;
  TempFolder folder_;
  std::string record_;
};

}  // namespace testing_support

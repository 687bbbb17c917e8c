/*
 * Gives the recorder its record's path through an environment variable, which processes started
 * from here inherit, and takes the argument back out of the command line found there. The record's
 * existence is the sign of a start, so clear deletes it before another start is awaited.
 */
#include "tests/support/recorder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace testing_support {

ShellRecorder::ShellRecorder() : program_(fixture("standin_recorder.exe")), record_(folder_ / "record.txt") {
  if (!exists(program_)) throw std::runtime_error("no recorder at " + program_);
  SetEnvironmentVariableA("CARVELLE_RECORD", record_.c_str());
}

ShellRecorder::~ShellRecorder() { SetEnvironmentVariableA("CARVELLE_RECORD", nullptr); }

void ShellRecorder::clear() { DeleteFileA(record_.c_str()); }

bool ShellRecorder::started() const { return exists(record_); }

std::optional<std::string> ShellRecorder::opened(unsigned long timeoutMs) {
  auto line = waitForFile(record_, timeoutMs);
  if (!line) return std::nullopt;
  const std::string head = "\"" + program_ + "\" \"";
  // The size test rejects a line that stops at the argument's opening quote, which would otherwise
  // pass as the closing one.
  if (line->compare(0, head.size(), head) != 0 || line->size() == head.size() || line->back() != '"') {
    ADD_FAILURE() << "unexpected command line: " << *line;
    return std::nullopt;
  }
  return line->substr(head.size(), line->size() - head.size() - 1);
}

}  // namespace testing_support

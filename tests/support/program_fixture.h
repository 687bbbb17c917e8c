// The program's forms for a test: created as the program creates them
// (createprogram), with the scripted person installed first and the
// program's own path pointing into a temporary program folder; released at
// the end of the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted.h"
#include "tests/support/testing.h"
#include "vcl/controls.h"

namespace testing_support {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The folder of Application.ExeName(), with its trailing backslash.
  const std::string& programFolder() const { return folder_.path(); }
  // Application.ExeName(): programFolder() + "carv.exe" (no file is there
  // unless the test calls copyProgramFile).
  std::string programFile() const { return folder_ / "carv.exe"; }
  // Puts a copy of the running test program at programFile().
  void copyProgramFile() const;

  // Runs the window messages that are waiting.
  static void pump();
  // Application.Run(), ended by a quit request after the time limit if
  // nothing else ends it, so that a close that does not happen fails the
  // test instead of hanging it. True when something else ended the loop.
  static bool runWithTimeLimit(unsigned milliseconds = 3000);
  // Types into a control as the person would: focus, then WM_CHAR for each
  // character ('\b' deletes the one before the caret).
  static void typeText(vcl::TWinControl& control, const std::string& text);

  ScriptedResponder person;

 private:
  TempFolder folder_;
};

}  // namespace testing_support

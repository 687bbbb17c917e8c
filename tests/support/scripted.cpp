/*
 * Stands in for the user: each request is recorded first, then answered from the front of its own
 * queue, so answers are used in the order the test queued them. A question or file dialog without
 * an answer fails the test but still returns a value, so the code under test runs on.
 */
#include "tests/support/scripted.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "vcl/forms.h"

namespace testing_support {

ScriptedResponder::ScriptedResponder() { vcl::setResponder(this); }

ScriptedResponder::~ScriptedResponder() { vcl::setResponder(nullptr); }

int ScriptedResponder::messageBox(const vcl::MessageBoxRequest& request) {
  messages_.push_back(request);
  if (!messageAnswers_.empty()) {
    int answer = messageAnswers_.front();
    messageAnswers_.pop_front();
    return answer;
  }
  // The mask strips the icon and default button bits, so MB_OK with MB_ICONERROR still counts as a
  // plain OK box.
  if ((request.flags & MB_TYPEMASK) == MB_OK) return IDOK;
  ADD_FAILURE() << "unexpected question: " << request.caption << ": " << request.text;
  return IDNO;
}

vcl::FileDialogAnswer ScriptedResponder::fileDialog(const vcl::FileDialogRequest& request) {
  fileDialogs_.push_back(request);
  if (fileAnswers_.empty()) {
    ADD_FAILURE() << "unexpected file dialog: " << request.title;
    return {};
  }
  vcl::FileDialogAnswer answer = fileAnswers_.front();
  fileAnswers_.pop_front();
  return answer;
}

bool ScriptedResponder::modalShown(vcl::TForm& form) {
  ++modalCount_;
  if (!modalScripts_.empty()) {
    // Taken off the queue before it runs, so a script that opens another modal form gets the next
    // script and not itself again.
    auto script = std::move(modalScripts_.front());
    modalScripts_.pop_front();
    script(form);
  }
  return false;
}

}  // namespace testing_support

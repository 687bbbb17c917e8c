// The scripted person of the tests: answers message boxes, file dialogs
// and modal forms from queues the test fills, and records every question.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "vcl/responder.h"

namespace testing_support {

class ScriptedResponder : public vcl::Responder {
 public:
  // Installs itself for its lifetime.
  ScriptedResponder();
  ~ScriptedResponder() override;
  ScriptedResponder(const ScriptedResponder&) = delete;
  ScriptedResponder& operator=(const ScriptedResponder&) = delete;

  // The next message box is answered with this button (IDOK, IDYES, ...).
  // A message box with nothing queued gets IDOK for MB_OK boxes and fails
  // the test for any other.
  void answerMessage(int button) { messageAnswers_.push_back(button); }
  // The next file dialog: the person types or picks this name in this
  // filter entry and confirms.
  void answerFile(const std::string& typed, int filterIndex = 1) {
    fileAnswers_.push_back({true, typed, filterIndex});
  }
  // The next file dialog is cancelled.
  void cancelFile() { fileAnswers_.push_back({false, "", 1}); }
  // The next modal form: runs the script while it is on screen. The form
  // is closed afterwards if the script left it open. A modal form with
  // nothing queued is closed at once.
  void onModal(std::function<void(vcl::TForm&)> script) { modalScripts_.push_back(std::move(script)); }

  const std::vector<vcl::MessageBoxRequest>& messages() const { return messages_; }
  const std::vector<vcl::FileDialogRequest>& fileDialogs() const { return fileDialogs_; }
  int modalCount() const { return modalCount_; }
  bool allAnswered() const {
    return messageAnswers_.empty() && fileAnswers_.empty() && modalScripts_.empty();
  }

  int messageBox(const vcl::MessageBoxRequest& request) override;
  vcl::FileDialogAnswer fileDialog(const vcl::FileDialogRequest& request) override;
  bool modalShown(vcl::TForm& form) override;

 private:
  std::deque<int> messageAnswers_;
  std::deque<vcl::FileDialogAnswer> fileAnswers_;
  std::deque<std::function<void(vcl::TForm&)>> modalScripts_;
  std::vector<vcl::MessageBoxRequest> messages_;
  std::vector<vcl::FileDialogRequest> fileDialogs_;
  int modalCount_ = 0;
};

}  // namespace testing_support

// What the mail tests change in the prefix and read back: the stand-in
// recorder's and MAPI32.DLL's records.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>

#include "tests/mail/message_texts.h"
#include "tests/support/recorder.h"
#include "tests/support/savedkey.h"

namespace mailtests {

// Sets a variable of this process's environment, which the stand-in DLL
// reads and started programs inherit; null removes it.
void setEnv(const char* name, const char* value);

// The record that the stand-in MAPI32.DLL writes: one item per line, a
// number, a pointer ("set" or "-") or a text ("-" when absent).
class MapiRecord {
 public:
  explicit MapiRecord(const std::string& contents);
  // The item's value as written; fails the test when the item is missing.
  std::string value(const std::string& name) const;
  std::optional<std::string> text(const std::string& name) const;
  bool has(const std::string& name) const { return items_.count(name) != 0; }

 private:
  std::map<std::string, std::optional<std::string>> items_;
};

// mailto: registered in the prefix to the stand-in recorder, which writes
// the command line it was started with to a file; put back as it was when
// the object goes.
class MailtoRecorder {
 public:
  MailtoRecorder();
  MailtoRecorder(const MailtoRecorder&) = delete;
  MailtoRecorder& operator=(const MailtoRecorder&) = delete;

  // Forgets the last address received.
  void clear() { recorder_.clear(); }
  // Waits (bounded) for the recorder and gives the address it received;
  // nothing when it was not started.
  std::optional<std::string> address(DWORD timeoutMs = 10000) { return recorder_.opened(timeoutMs); }

 private:
  testing_support::SavedRegistryKey saved_{HKEY_CLASSES_ROOT, "mailto"};
  testing_support::ShellRecorder recorder_;
};

// The stand-in MAPI32.DLL beside the test program: records the message it
// is handed and answers with the result and last error set here.
class MapiStandIn {
 public:
  // Simple MAPI is settled afresh by the next send, and again after the
  // object goes.
  MapiStandIn();
  ~MapiStandIn();
  MapiStandIn(const MapiStandIn&) = delete;
  MapiStandIn& operator=(const MapiStandIn&) = delete;

  void answer(unsigned long result, unsigned long lasterror);
  void clear();
  bool called() const;
  // What the last call was handed.
  MapiRecord record() const;

  const std::string& recordPath() const { return record_; }

 private:
  std::string record_;
};

}  // namespace mailtests

#include "tests/mail/mail_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "mail/delivery.h"
#include "tests/support/testing.h"

namespace mailtests {

using namespace testing_support;

void setEnv(const char* name, const char* value) { SetEnvironmentVariableA(name, value); }

// An item is "name value" up to the line's end, or "name length:text". The counted form can hold
// line breaks: in "x 3:a\nb" the text is a, a line break and b.
MapiRecord::MapiRecord(const std::string& contents) {
  size_t at = 0;
  while (at < contents.size()) {
    size_t space = contents.find(' ', at);
    if (space == std::string::npos) throw std::runtime_error("MAPI record: item without value");
    std::string name = contents.substr(at, space - at);
    size_t start = space + 1;
    size_t digits = start;
    while (digits < contents.size() && isdigit(static_cast<unsigned char>(contents[digits]))) ++digits;
    // Digits without a colon after them are a plain number, read as a line below.
    if (digits > start && digits < contents.size() && contents[digits] == ':') {
      size_t length = std::stoul(contents.substr(start, digits - start));
      items_[name] = contents.substr(digits + 1, length);
      // The last 1 skips the line break after the text.
      at = digits + 1 + length + 1;
    } else {
      size_t end = contents.find('\n', start);
      if (end == std::string::npos) throw std::runtime_error("MAPI record: unfinished line");
      std::string value = contents.substr(start, end - start);
      // Only a bare "-" means absent; a counted "1:-" stays a text.
      if (value == "-")
        items_[name] = std::nullopt;
      else
        items_[name] = value;
      at = end + 1;
    }
  }
}

// An absent item comes back as "-" here; text() tells it apart from a real "-".
std::string MapiRecord::value(const std::string& name) const {
  auto found = items_.find(name);
  if (found == items_.end()) {
    ADD_FAILURE() << "no item " << name << " in the MAPI record";
    return "";
  }
  return found->second.value_or("-");
}

std::optional<std::string> MapiRecord::text(const std::string& name) const {
  auto found = items_.find(name);
  if (found == items_.end()) {
    ADD_FAILURE() << "no item " << name << " in the MAPI record";
    return std::nullopt;
  }
  return found->second;
}

namespace {
// The process id keeps test programs running at the same time apart.
std::string tempFile(const char* stem) {
  char folder[MAX_PATH + 1];
  GetTempPathA(sizeof folder, folder);
  return std::string(folder) + stem + "-" + std::to_string(GetCurrentProcessId()) + ".txt";
}
}  // namespace

MailtoRecorder::MailtoRecorder() {
  // The member saved_ is constructed before this body runs, so it comes before the key is removed.
  removeRegistryKey(HKEY_CLASSES_ROOT, "mailto");
  setRegistryText(HKEY_CLASSES_ROOT, "mailto", "", "URL:MailTo Protocol");
  setRegistryText(HKEY_CLASSES_ROOT, "mailto", "URL Protocol", "");
  setRegistryText(HKEY_CLASSES_ROOT, "mailto\\shell\\open\\command", "", recorder_.command());
}

MapiStandIn::MapiStandIn() : record_(tempFile("carvelle-mapi")) {
  mailtesting::forgetsimplemapi();
  setEnv("CARVELLE_MAPI_RECORD", record_.c_str());
  // Resets both answers and deletes any old record, so called() starts out false.
  answer(0, 0);
  clear();
}

MapiStandIn::~MapiStandIn() {
  setEnv("CARVELLE_MAPI_RECORD", nullptr);
  setEnv("CARVELLE_MAPI_RESULT", nullptr);
  setEnv("CARVELLE_MAPI_LASTERROR", nullptr);
  DeleteFileA(record_.c_str());
  mailtesting::forgetsimplemapi();
}

void MapiStandIn::answer(unsigned long result, unsigned long lasterror) {
  setEnv("CARVELLE_MAPI_RESULT", std::to_string(result).c_str());
  setEnv("CARVELLE_MAPI_LASTERROR", std::to_string(lasterror).c_str());
}

void MapiStandIn::clear() { DeleteFileA(record_.c_str()); }

bool MapiStandIn::called() const { return testing_support::exists(record_); }

MapiRecord MapiStandIn::record() const { return MapiRecord(testing_support::readText(record_)); }

}  // namespace mailtests

#include "tests/mail/mail_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "mail/delivery.h"
#include "tests/support/testing.h"

namespace mailtests {

struct SavedKey::Tree {
  struct Value {
    std::string name;
    DWORD type;
    std::vector<BYTE> data;
  };
  std::vector<Value> values;
  std::vector<std::pair<std::string, Tree>> children;
};

namespace {

SavedKey::Tree readTree(HKEY key) {
  SavedKey::Tree tree;
  for (DWORD i = 0;; ++i) {
    char name[16384];
    DWORD nameSize = sizeof name;
    DWORD type = 0;
    DWORD dataSize = 0;
    if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, nullptr, &dataSize) != ERROR_SUCCESS) break;
    std::vector<BYTE> data(dataSize);
    nameSize = sizeof name;
    RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data.data(), &dataSize);
    data.resize(dataSize);
    tree.values.push_back({name, type, data});
  }
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD nameSize = sizeof name;
    if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY child;
    if (RegOpenKeyExA(key, name, 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
    tree.children.emplace_back(name, readTree(child));
    RegCloseKey(child);
  }
  return tree;
}

void writeTree(HKEY key, const SavedKey::Tree& tree) {
  for (const auto& v : tree.values)
    RegSetValueExA(key, v.name.c_str(), 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size()));
  for (const auto& [name, child] : tree.children) {
    HKEY sub;
    if (RegCreateKeyExA(key, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr) != ERROR_SUCCESS)
      continue;
    writeTree(sub, child);
    RegCloseKey(sub);
  }
}

HKEY createKey(HKEY root, const std::string& path) {
  HKEY key;
  if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot create registry key " + path);
  return key;
}

}  // namespace

SavedKey::SavedKey(HKEY root, const std::string& path) : root_(root), path_(path) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    saved_ = std::make_unique<Tree>(readTree(key));
    RegCloseKey(key);
  }
}

SavedKey::~SavedKey() {
  deleteKey(root_, path_);
  if (!saved_) return;
  HKEY key = createKey(root_, path_);
  writeTree(key, *saved_);
  RegCloseKey(key);
}

void deleteKey(HKEY root, const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  std::vector<std::string> children;
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD nameSize = sizeof name;
    if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    children.push_back(name);
  }
  RegCloseKey(key);
  for (const auto& child : children) deleteKey(root, path + "\\" + child);
  RegDeleteKeyA(root, path.c_str());
}

void setText(HKEY root, const std::string& path, const std::string& name, const std::string& value) {
  HKEY key = createKey(root, path);
  RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

void setDword(HKEY root, const std::string& path, const std::string& name, DWORD value) {
  HKEY key = createKey(root, path);
  RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

void deleteValue(HKEY root, const std::string& path, const std::string& name) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  RegDeleteValueA(key, name.c_str());
  RegCloseKey(key);
}

void setEnv(const char* name, const char* value) { SetEnvironmentVariableA(name, value); }

std::optional<std::string> waitForFile(const std::string& path, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  while (!testing_support::exists(path)) {
    if (GetTickCount() - start > timeoutMs) return std::nullopt;
    Sleep(20);
  }
  return testing_support::readText(path);
}

MapiRecord::MapiRecord(const std::string& contents) {
  size_t at = 0;
  while (at < contents.size()) {
    size_t space = contents.find(' ', at);
    if (space == std::string::npos) throw std::runtime_error("MAPI record: item without value");
    std::string name = contents.substr(at, space - at);
    size_t start = space + 1;
    size_t digits = start;
    while (digits < contents.size() && isdigit(static_cast<unsigned char>(contents[digits]))) ++digits;
    if (digits > start && digits < contents.size() && contents[digits] == ':') {
      size_t length = std::stoul(contents.substr(start, digits - start));
      items_[name] = contents.substr(digits + 1, length);
      at = digits + 1 + length + 1;
    } else {
      size_t end = contents.find('\n', start);
      if (end == std::string::npos) throw std::runtime_error("MAPI record: unfinished line");
      std::string value = contents.substr(start, end - start);
      if (value == "-")
        items_[name] = std::nullopt;
      else
        items_[name] = value;
      at = end + 1;
    }
  }
}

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
std::string tempFile(const char* stem) {
  char folder[MAX_PATH + 1];
  GetTempPathA(sizeof folder, folder);
  return std::string(folder) + stem + "-" + std::to_string(GetCurrentProcessId()) + ".txt";
}
}  // namespace

MailtoRecorder::MailtoRecorder()
    : recorder_(testing_support::fixture("standin_recorder.exe")), record_(tempFile("carvelle-mailto")) {
  if (!testing_support::exists(recorder_)) throw std::runtime_error("no recorder at " + recorder_);
  deleteKey(HKEY_CLASSES_ROOT, "mailto");
  setText(HKEY_CLASSES_ROOT, "mailto", "", "URL:MailTo Protocol");
  setText(HKEY_CLASSES_ROOT, "mailto", "URL Protocol", "");
  setText(HKEY_CLASSES_ROOT, "mailto\\shell\\open\\command", "", "\"" + recorder_ + "\" \"%1\"");
  setEnv("CARVELLE_RECORD", record_.c_str());
  clear();
}

MailtoRecorder::~MailtoRecorder() {
  setEnv("CARVELLE_RECORD", nullptr);
  DeleteFileA(record_.c_str());
}

void MailtoRecorder::clear() { DeleteFileA(record_.c_str()); }

std::optional<std::string> MailtoRecorder::address(DWORD timeoutMs) {
  auto line = waitForFile(record_, timeoutMs);
  if (!line) return std::nullopt;
  std::string head = "\"" + recorder_ + "\" \"";
  if (line->compare(0, head.size(), head) != 0 || line->size() == head.size() || line->back() != '"') {
    ADD_FAILURE() << "unexpected command line: " << *line;
    return std::nullopt;
  }
  return line->substr(head.size(), line->size() - head.size() - 1);
}

MapiStandIn::MapiStandIn() : record_(tempFile("carvelle-mapi")) {
  mailtesting::forgetsimplemapi();
  setEnv("CARVELLE_MAPI_RECORD", record_.c_str());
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

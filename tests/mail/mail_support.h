// What the mail tests change in the prefix and read back: registry keys
// restored as they were, the stand-in recorder's and MAPI32.DLL's records.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace mailtests {

// Remembers a registry key with all its values and subkeys, and puts it
// back as it was (or removes it, when it was missing) when the object goes.
class SavedKey {
 public:
  SavedKey(HKEY root, const std::string& path);
  ~SavedKey();
  SavedKey(const SavedKey&) = delete;
  SavedKey& operator=(const SavedKey&) = delete;

  struct Tree;

 private:
  HKEY root_;
  std::string path_;
  std::unique_ptr<Tree> saved_;
};

// Removes a key with everything below it; no error when it is missing.
void deleteKey(HKEY root, const std::string& path);
// Creates the key when needed and sets a text value ("" names the default).
void setText(HKEY root, const std::string& path, const std::string& name, const std::string& value);
void setDword(HKEY root, const std::string& path, const std::string& name, DWORD value);
void deleteValue(HKEY root, const std::string& path, const std::string& name);

// Sets a variable of this process's environment, which the stand-in DLL
// reads and started programs inherit; null removes it.
void setEnv(const char* name, const char* value);

// Waits (bounded) for a file that another program writes, and reads it.
std::optional<std::string> waitForFile(const std::string& path, DWORD timeoutMs = 10000);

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

}  // namespace mailtests

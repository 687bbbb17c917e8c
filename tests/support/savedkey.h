// Registry keys of the test prefix that a test changes: remembered with
// all their values and subkeys, and put back as they were when the test
// ends.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace testing_support {

class SavedRegistryKey {
 public:
  SavedRegistryKey(HKEY root, const std::string& path);
  // Removes what the test made of the key, then writes back what was there
  // (nothing, when the key was missing).
  ~SavedRegistryKey();
  SavedRegistryKey(const SavedRegistryKey&) = delete;
  SavedRegistryKey& operator=(const SavedRegistryKey&) = delete;

  struct Tree;

 private:
  HKEY root_;
  std::string path_;
  std::unique_ptr<Tree> saved_;
};

// Removes a key with everything below it; no error when it is missing.
void removeRegistryKey(HKEY root, const std::string& path);
// Creates the key when needed and sets a text value ("" names the default).
void setRegistryText(HKEY root, const std::string& path, const std::string& name, const std::string& value);
void setRegistryDword(HKEY root, const std::string& path, const std::string& name, DWORD value);
// No error when the key or the value is missing.
void removeRegistryValue(HKEY root, const std::string& path, const std::string& name);

}  // namespace testing_support

/*
 * Copies a registry key into memory and rebuilds it from that copy later, and offers small helpers
 * to set and remove keys and values. The constructor reads the whole tree below the key; the
 * destructor deletes the key as the test left it and writes the tree back. Reading, writing and
 * deleting all recurse through the subkeys, opening one handle per level and closing it on the way
 * back.
 */
#include "tests/support/savedkey.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace testing_support {

// One key's contents: its values as raw bytes with their registry type, so that they go back
// unchanged whatever the type, and its subkeys by name.
struct SavedRegistryKey::Tree {
  struct Value {
    std::string name;
    DWORD type;
    std::vector<BYTE> data;
  };
  std::vector<Value> values;
  std::vector<std::pair<std::string, Tree>> children;
};

namespace {

std::vector<std::string> subkeys(HKEY key) {
  std::vector<std::string> names;
  for (DWORD i = 0;; ++i) {
    char name[256];
    // Set again on each pass, because the call replaces the buffer's size with the length of the
    // name.
    DWORD nameSize = sizeof name;
    if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(name);
  }
  return names;
}

// Reads the values of an open key, then descends into its subkeys. A subkey that does not open is
// left out of the tree.
SavedRegistryKey::Tree readTree(HKEY key) {
  SavedRegistryKey::Tree tree;
  for (DWORD i = 0;; ++i) {
    char name[16384];
    DWORD nameSize = sizeof name;
    DWORD type = 0;
    DWORD dataSize = 0;
    // The first call passes no data buffer and learns just the size; the second fetches the data
    // into a buffer of that size. nameSize is reset between them because the first call has
    // overwritten it.
    if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, nullptr, &dataSize) != ERROR_SUCCESS) break;
    std::vector<BYTE> data(dataSize);
    nameSize = sizeof name;
    RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data.data(), &dataSize);
    data.resize(dataSize);
    tree.values.push_back({name, type, data});
  }
  for (const std::string& name : subkeys(key)) {
    HKEY child;
    if (RegOpenKeyExA(key, name.c_str(), 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
    tree.children.emplace_back(name, readTree(child));
    RegCloseKey(child);
  }
  return tree;
}

HKEY createKey(HKEY root, const std::string& path) {
  HKEY key;
  if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot create registry key " + path);
  return key;
}

// Adds and overwrites but removes nothing, so an exact copy needs an empty key to start from. A
// subkey that cannot be created is skipped with its whole branch.
void writeTree(HKEY key, const SavedRegistryKey::Tree& tree) {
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

}  // namespace

SavedRegistryKey::SavedRegistryKey(HKEY root, const std::string& path) : root_(root), path_(path) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    // saved_ stays null when the key does not open, and the destructor then stops after the
    // removal.
    saved_ = std::make_unique<Tree>(readTree(key));
    RegCloseKey(key);
  }
}

SavedRegistryKey::~SavedRegistryKey() {
  removeRegistryKey(root_, path_);
  if (!saved_) return;
  HKEY key;
  if (RegCreateKeyExA(root_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  writeTree(key, *saved_);
  RegCloseKey(key);
}

void removeRegistryKey(HKEY root, const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  // The names are gathered before anything is deleted, since deleting during an enumeration by
  // index would shift the remaining entries. The children go first because RegDeleteKey refuses a
  // key that still has subkeys.
  const std::vector<std::string> children = subkeys(key);
  RegCloseKey(key);
  for (const auto& child : children) removeRegistryKey(root, path + "\\" + child);
  RegDeleteKeyA(root, path.c_str());
}

void setRegistryText(HKEY root, const std::string& path, const std::string& name, const std::string& value) {
  HKEY key = createKey(root, path);
  // The size counts the terminating null, as REG_SZ data should: "ab" is stored as 3 bytes.
  RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

void setRegistryDword(HKEY root, const std::string& path, const std::string& name, DWORD value) {
  HKEY key = createKey(root, path);
  RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

void removeRegistryValue(HKEY root, const std::string& path, const std::string& name) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  RegDeleteValueA(key, name.c_str());
  RegCloseKey(key);
}

}  // namespace testing_support

/*
 * Keeps at most one registry key open and reads text values from it. OpenKey chooses the base for
 * a path from the root and the open key, and ReadString works on whatever key the last successful
 * OpenKey left.
 */
#include "vcl/registry.h"

#include <vector>

namespace vcl {

void TRegistry::setRootKey(HKEY root) {
  // Closing first keeps later relative paths from resolving under the old root.
  CloseKey();
  rootKey_ = root;
}

bool TRegistry::OpenKey(const String& key, bool canCreate) {
  bool absolute = !key.empty() && key.front() == '\\';
  String path = absolute ? key.substr(1) : key;
  HKEY base = absolute || !currentKey_ ? rootKey_ : currentKey_.get();
  HKEY opened = nullptr;
  LONG status;
  if (canCreate) {
    status = RegCreateKeyExA(base, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &opened, nullptr);
  } else {
    status = RegOpenKeyExA(base, path.c_str(), 0, KEY_ALL_ACCESS, &opened);
  }
  // A failed open leaves the former key open and current.
  if (status != ERROR_SUCCESS) return false;
  currentKey_.reset(opened);
  return true;
}

String TRegistry::ReadString(const String& name) {
  if (!currentKey_) return String();
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(currentKey_.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return String();
  if (type != REG_SZ && type != REG_EXPAND_SZ) throw ERegistryException("Invalid data type for '" + name + "'");
  // The value may change between the two queries; ERROR_MORE_DATA asks again.
  std::vector<char> data;
  LONG status;
  do {
    // The extra byte keeps the buffer from being empty when the value has no data. After
    // ERROR_MORE_DATA, size holds the newly needed length, so the next round is large enough.
    data.resize(size + 1);
    size = static_cast<DWORD>(data.size());
    status = RegQueryValueExA(currentKey_.get(), name.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(data.data()), &size);
  } while (status == ERROR_MORE_DATA);
  if (status != ERROR_SUCCESS) return String();
  // Checked again because the value may have been replaced by one of another type since the first
  // query.
  if (type != REG_SZ && type != REG_EXPAND_SZ) throw ERegistryException("Invalid data type for '" + name + "'");
  // Stored text need not end with its zero byte; it ends at the first one.
  String text(data.data(), size);
  auto end = text.find('\0');
  if (end != String::npos) text.resize(end);
  return text;
}

}  // namespace vcl

// The registry class: one open key under a root key, text values read.
#pragma once

#include <windows.h>

#include "vcl/handles.h"
#include "vcl/sysutils.h"

namespace vcl {

// A registry value that cannot be read as asked: "Invalid data type for '%s'".
class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

class TRegistry : public TObject {
 public:
  TRegistry() = default;
  // Closes the open key.
  ~TRegistry() override = default;
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // HKEY_CURRENT_USER until set; setting it closes the open key.
  void setRootKey(HKEY root);

  // Opens key with full access (KEY_ALL_ACCESS on every open), creating it
  // when canCreate is set. A leading backslash anchors the path at the root
  // key; otherwise it is taken under the open key, or the root when none is
  // open. On success the new key replaces the open one.
  bool OpenKey(const String& key, bool canCreate);
  void CloseKey() { currentKey_.reset(); }
  HKEY CurrentKey() const { return currentKey_.get(); }

  // The text of the named value of the open key ("" names the default
  // value); empty when the value or the key is missing. Raises
  // ERegistryException when the value is not text (REG_SZ, REG_EXPAND_SZ).
  String ReadString(const String& name);

 private:
  HKEY rootKey_ = HKEY_CURRENT_USER;
  RegKeyHandle currentKey_;
};

}  // namespace vcl

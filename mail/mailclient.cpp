/*
 * Searches the machine-wide mail client entry in the registry for "outlook", counting each call
 * for the tests.
 */
#include <memory>

#include "mail/delivery.h"
#include "mail/mailto.h"
#include "vcl/paths.h"
#include "vcl/registry.h"

namespace {
int outlooktestcount = 0;
}

int mailtesting::outlooktests() { return outlooktestcount; }

bool outlookisdefault() {
  ++outlooktestcount;
  auto registry = std::make_unique<vcl::TRegistry>();
  registry->setRootKey(HKEY_LOCAL_MACHINE);
  vcl::String value;
  if (registry->OpenKey("\\Software\\Clients\\Mail", false)) {
    try {
      value = registry->ReadString("");
    } catch (const std::exception&) {
      // A default value that cannot be read as text names no client.
    }
  }
  // If the key cannot be opened, value is still empty and the answer is false.
  return vcl::LowerCase(value).find("outlook") != vcl::String::npos;
}

/*
 * Keeps a non-owning pointer to the current responder; asking before one is installed aborts.
 */
#include "vcl/responder.h"

#include <cstdlib>

namespace vcl {
namespace {
Responder* installed = nullptr;
}
Responder& responder() {
  if (!installed) std::abort();
  return *installed;
}
void setResponder(Responder* r) { installed = r; }
}  // namespace vcl

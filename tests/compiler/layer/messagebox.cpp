/*
 * Hands each message box to the installed responder and returns its answer.
 */
#include "vcl/app.h"
#include "vcl/responder.h"

namespace vcl {
int TApplication::MessageBox(const String& text, const String& caption, unsigned flags) {
  return responder().messageBox({text, caption, flags});
}
}  // namespace vcl

/*
 * Reads the form values at the moment of the call, so pfmain and optmenu must already exist.
 */
#include "compiler/Compiler.h"
#include "maker/optform.h"
#include "maker/pfform.h"

bool compilepuzzle(const vcl::String& htmlfile) {
  return compilepayload(htmlfile, {pfmain->tempexe, pfmain->mainpicturebox.Text(), optmenu->openbox.Text(),
                                   optmenu->closebox.Text(), optmenu->soundbox.Text()});
}

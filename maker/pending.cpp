// Stand-ins for handlers that land separately; each goes when the real one
// arrives.
#include "maker/pfform.h"

using namespace vcl;

void Tpfmain::makesfx() {}

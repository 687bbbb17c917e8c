// Stand-ins for handlers that land separately; each goes when the real one
// arrives.
#include "maker/pfform.h"

using namespace vcl;

PageResult Tpfmain::makehtml(const String&) { return PageResult::Written; }
void Tpfmain::makesfx() {}
void vcl::TPicture::LoadFromFile(const String&) { throw Exception("picture loading is not built yet"); }

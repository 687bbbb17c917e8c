// Benchmark driver: one compile of a working player, timed, with the
// process's peak working set. Not a test.
//
//   compile_bench PROGRAMFOLDER\ TEMPEXE HTMLFILE PICTURE
//
// Prints "compile <ms> ms peak <bytes> bytes result <0|1>".
#include <windows.h>
#include <psapi.h>

#include <cstdio>

#include "compiler/Compiler.h"
#include "vcl/app.h"
#include "vcl/responder.h"

namespace {

// Any message box in a benchmark run is a fault of the set-up.
class Unattended : public vcl::Responder {
 public:
  int messageBox(const vcl::MessageBoxRequest& request) override {
    std::fprintf(stderr, "message: %s: %s\n", request.caption.c_str(), request.text.c_str());
    return IDOK;
  }
  vcl::FileDialogAnswer fileDialog(const vcl::FileDialogRequest&) override { return {}; }
  bool modalShown(vcl::TForm&) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: compile_bench PROGRAMFOLDER\\ TEMPEXE HTMLFILE PICTURE\n");
    return 2;
  }
  Unattended unattended;
  vcl::setResponder(&unattended);
  CompileSources sources;
  sources.programfolder = argv[1];
  sources.tempexe = argv[2];
  sources.picture = argv[4];

  LARGE_INTEGER frequency, before, after;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&before);
  bool result = compilepuzzle(argv[3], sources);
  QueryPerformanceCounter(&after);

  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  std::printf("compile %.1f ms peak %lu bytes result %d\n",
              1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) / static_cast<double>(frequency.QuadPart),
              static_cast<unsigned long>(memory.PeakWorkingSetSize), result ? 1 : 0);
  vcl::setResponder(nullptr);
  return result ? 0 : 1;
}

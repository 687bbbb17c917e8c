// Benchmark driver: one "Both" build on the program's own forms, timed from
// the click on Make Puzzle to the summary. Not a test.
//
//   build_bench PROGRAMFOLDER\ PICTURE OUTPUT
//
// Prints "build <ms> ms" and the one message the build showed; exits 1 when
// that was not the Both summary.
#include <windows.h>

#include <cstdio>
#include <string>

#include "maker/optform.h"
#include "maker/pfform.h"
#include "maker/program.h"
#include "vcl/app.h"
#include "vcl/responder.h"

namespace {

// Answers every box with OK and keeps the captions, timing the first one.
class Unattended : public vcl::Responder {
 public:
  int messageBox(const vcl::MessageBoxRequest& request) override {
    if (messages++ == 0) QueryPerformanceCounter(&shown);
    caption = request.caption;
    text = request.text;
    return request.flags & MB_YESNO ? IDYES : IDOK;
  }
  vcl::FileDialogAnswer fileDialog(const vcl::FileDialogRequest&) override { return {}; }
  bool modalShown(vcl::TForm&) override { return false; }

  int messages = 0;
  LARGE_INTEGER shown{};
  std::string caption;
  std::string text;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: build_bench PROGRAMFOLDER\\ PICTURE OUTPUT\n");
    return 2;
  }
  Unattended person;
  vcl::setResponder(&person);
  createprogram();
  vcl::Application.setExeName(std::string(argv[1]) + "carv.exe");
  pfmain->mainpicturebox.setText(argv[2]);
  pfmain->bothbutton.setChecked(true);
  optmenu->outputbox.setText(argv[3]);
  pfmain->namestale = false;

  LARGE_INTEGER frequency, before;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&before);
  pfmain->compilebuttonClick(nullptr);

  const double ms = 1000.0 * static_cast<double>(person.shown.QuadPart - before.QuadPart) /
                    static_cast<double>(frequency.QuadPart);
  const bool summary = person.messages == 1 && person.caption == "Carvelle" &&
                       person.text.rfind("A Windows puzzle program", 0) == 0;
  std::printf("build %.1f ms, %d message(s): %s\n", ms, person.messages, person.caption.c_str());
  if (!summary) std::fprintf(stderr, "not the Both summary: %s\n", person.text.c_str());
  vcl::Application.DestroyForms();
  vcl::setResponder(nullptr);
  return summary ? 0 : 1;
}

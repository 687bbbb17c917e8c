#include <gtest/gtest.h>

#include "maker/optform.h"
#include "maker/pfform.h"
#include "tests/compiler/compilefixture.h"

namespace {

// The compile takes the working player's path and the box texts from the
// two forms, as they stand.
TEST_F(Compile, CompilePuzzleReadsTheForms) {
  if (!pfmain) {
    vcl::Application.Initialize();
    vcl::Application.CreateForm(pfmain);
    vcl::Application.CreateForm(optmenu);
  }
  // Initialize takes the test's own path; the compile reads this test's
  // program folder, whose running program has another name than carv.exe.
  vcl::Application.setExeName(program / "Carvelle.exe");
  std::string sound = work / "tune.wav";
  writeFile(sound, pattern(2500, 3));
  pfmain->tempexe = sources.tempexe;
  pfmain->mainpicturebox.setText(picture);
  optmenu->openbox.setText("");
  optmenu->closebox.setText("www.example.com");
  optmenu->soundbox.setText(sound);

  EXPECT_TRUE(compilepuzzle(page, pfmain->compilesources()));
  std::vector<std::string> expected{page, picture, sound};
  for (const auto& f : fixed()) expected.push_back(f);
  EXPECT_EQ(names(), expected);
  expectcontents();
}

}  // namespace

// Make Puzzle on the real forms: the names and folders it settles, the
// files it leaves, its checks, its summaries and the state it leaves for
// Test Puzzle and Send To A Friend.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "compiler/Compiler.h"
#include "tests/maker/puzzle_fixture.h"
#include "tests/support/picturesamples.h"
#include "tests/support/zipread.h"
#include "vcl/app.h"
#include "vcl/files.h"
#include "vcl/paths.h"
#include "vcl/screen.h"

using namespace testing_support;
using namespace makertests;

namespace {

const std::string crlf = "\r\n";

// Expected texts are compared whole, so the double spaces and the line breaks count. The picture
// and the page come in as full paths, the way the program shows them: "C:\pics\cat.jpg", not
// "cat.jpg".
std::string webSummary(const std::string& picture, const std::string& page) {
  return "HTML page to display puzzle created.  To put the puzzle on your web site, copy puzzle.class, " + picture +
         ", and " + page + " to your web server.  Make sure capitalization matches." + crlf + crlf +
         "You can also copy and paste the contents of " + page + " into any other html page.";
}

std::string windowsSummary(const std::string& exe) {
  return "Puzzle has been created.  " + exe +
         " is a stand-alone program file that can be copied or e-mailed to any computer running Windows 95, 98, "
         "NT, 2000, ME, or later.";
}

// All three arguments are strings, so a swapped pair still compiles. The order is picture, exe,
// page, although the text names the exe first and the picture last but one.
std::string bothSummary(const std::string& picture, const std::string& exe, const std::string& page) {
  return "A Windows puzzle program, and a puzzle web page have been created. " + crlf + crlf + "Copy or e-mail " +
         exe + " to any other computer running Windows 95 or greater." + crlf + crlf + "To put on a web page, copy " +
         page + " to your web server, along with puzzle.class and " + picture +
         ".  You can also paste the contents of " + page + " into any other web page.";
}

enum class Target { Web, Windows, Both };

// Adds to the fixture the mapping from a target to its radio button and the checks that several
// tests share. A test sets up files and options, runs build() with a button and an output box
// text, then compares messages, flags and folder contents.
class Build : public PuzzleTest {
 protected:
  // Both leaves the switch and returns after it, so the function ends in a return without needing
  // a default case.
  vcl::TRadioButton& button(Target target) {
    switch (target) {
      case Target::Web:
        return pfmain->webbutton;
      case Target::Windows:
        return pfmain->windowsbutton;
      case Target::Both:
        break;
    }
    return pfmain->bothbutton;
  }

  // The finished puzzle is a zip archive behind the stub and the block,
  // with the working player as its one entry.
  void expectPacked(const std::string& exe) {
    // Compares with the working player as it is on disk now, so call this before another build
    // deletes or replaces that file. A failed ASSERT leaves only this helper: it protects
    // entries[0] from an empty archive, but the calling test runs on.
    ZipReadArchive archive = readZip(readFile(exe));
    ASSERT_EQ(archive.entries.size(), 1u);
    EXPECT_EQ(archive.entries[0].name, "puzzle.exe");
    EXPECT_EQ(archive.entries[0].data, readFile(workingPlayer()));
  }

  // What must hold after a build however it ended, by summary, failed check or error: no build
  // marked as running, the button usable again and the hourglass gone.
  void expectIdle() {
    EXPECT_FALSE(pfmain->building);
    EXPECT_TRUE(pfmain->compilebutton.Enabled());
    EXPECT_EQ(vcl::Screen.Cursor(), vcl::crDefault);
  }

  // Records names only, not contents. A file rewritten in place goes unnoticed here, so a test
  // that cares about that has to read the file as well.
  std::map<std::string, std::vector<std::string>> snapshot(const std::vector<std::string>& folders) {
    std::map<std::string, std::vector<std::string>> files;
    for (const auto& folder : folders) files[folder] = filesIn(folder);
    return files;
  }
};

// {prog} is the program folder, {PROG} the same upper-cased, {cwd} the
// current folder of the test.
struct Case {
  // One output box text and what must follow from it. The marks may stand in output, box, exefile,
  // htmlfile and the folder keys of files, and are expanded just before use. The names in each
  // list are in sorted order, because the lists are compared element by element.
  const char* label;
  Target target;
  std::string output;
  std::string box;
  // Both paths are settled whatever the target. The Web case "my.big.htm" still expects exefile
  // D:\out\my.big.exe, though no such file is among those left in the folder.
  std::string exefile;
  std::string htmlfile;
  std::map<std::string, std::vector<std::string>> files;
};

TEST_F(Build, NamesFoldersFilesAndSummariesOfEachOutputBox) {
  TempFolder current;
  const std::vector<std::string> support = {"carv.exe", "puzzle.class", "runtime.dll", "zipsfx32.bin"};
  // Only an empty box is filled in, with the page name for Both and the exe name for Windows;
  // other texts stay as typed. The last extension alone is replaced, so my.big.htm gives
  // my.big.html. The name "default", in any case, gives way to the picture's name. A Windows build
  // leaves just the exe, while Web and Both also leave the picture and the applet beside the page.
  const std::vector<Case> cases = {
      {"empty box, Both", Target::Both, "", "C:\\pics\\cat.html", "C:\\pics\\cat.exe", "C:\\pics\\cat.html",
       {{pics, {"cat.exe", "cat.html", "cat.jpg", "puzzle.class"}}, {out, {}}}},
      {"empty box, Windows", Target::Windows, "", "C:\\pics\\cat.exe", "C:\\pics\\cat.exe", "C:\\pics\\cat.html",
       {{pics, {"cat.exe", "cat.jpg"}}, {out, {}}}},
      {"a folder only", Target::Both, "D:\\out\\", "D:\\out\\", "D:\\out\\cat.exe", "D:\\out\\cat.html",
       {{pics, {"cat.jpg"}}, {out, {"cat.exe", "cat.html", "cat.jpg", "puzzle.class"}}}},
      {"a page name", Target::Both, "D:\\out\\game.htm", "D:\\out\\game.htm", "D:\\out\\game.exe",
       "D:\\out\\game.html", {{pics, {"cat.jpg"}}, {out, {"cat.jpg", "game.exe", "game.html", "puzzle.class"}}}},
      {"several dots", Target::Web, "D:\\out\\my.big.htm", "D:\\out\\my.big.htm", "D:\\out\\my.big.exe",
       "D:\\out\\my.big.html", {{pics, {"cat.jpg"}}, {out, {"cat.jpg", "my.big.html", "puzzle.class"}}}},
      {"the default name, other case", Target::Both, "{PROG}DEFAULT.Exe", "{PROG}DEFAULT.Exe", "{PROG}cat.exe",
       "{PROG}cat.html",
       {{pics, {"cat.jpg"}},
        {"{prog}", {"carv.exe", "cat.exe", "cat.html", "cat.jpg", "puzzle.class", "runtime.dll", "zipsfx32.bin"}}}},
      {"the default page name, Windows", Target::Windows, "{prog}default.html", "{prog}default.html",
       "{prog}cat.exe", "{prog}cat.html", {{pics, {"cat.jpg"}}, {"{prog}", {"carv.exe", "cat.exe", "puzzle.class",
                                                                           "runtime.dll", "zipsfx32.bin"}}}},
      {"a bare name", Target::Both, "game.exe", "game.exe", "game.exe", "game.html",
       {{pics, {"cat.jpg"}}, {"{cwd}", {"cat.jpg", "game.exe", "game.html", "puzzle.class"}}}},
  };
  // The search is case-sensitive, which keeps {prog} and {PROG} apart. Each mark is replaced until
  // none is left, so a value must not contain its own mark or the loop would not end.
  auto expand = [&](std::string text) {
    const std::pair<std::string, std::string> marks[] = {
        {"{prog}", programFolder()}, {"{PROG}", upper(programFolder())}, {"{cwd}", current.path()}};
    for (const auto& [mark, value] : marks)
      for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
    return text;
  };

  // The bare name "game.exe" resolves against the current folder, so the test moves into its own
  // temporary one. The loop below uses EXPECT rather than ASSERT in its body, so a failed check
  // still reaches the line that moves back.
  char previous[MAX_PATH + 1];
  GetCurrentDirectoryA(sizeof previous, previous);
  SetCurrentDirectoryA(current.path().c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Gives each case a fresh fixture. The first TearDown pairs with the SetUp that the framework
    // ran, and the last SetUp with the framework's final TearDown, so the two stay balanced.
    TearDown();
    SetUp();
    // This folder belongs to the test and not to the fixture, so a new SetUp does not empty it.
    for (const auto& name : filesIn(current.path())) DeleteFileA((current / name).c_str());

    build(button(c.target), expand(c.output));

    const std::string exe = expand(c.exefile);
    const std::string page = expand(c.htmlfile);
    EXPECT_EQ(optmenu->outputbox.Text(), expand(c.box));
    EXPECT_EQ(pfmain->exefile, exe);
    EXPECT_EQ(pfmain->htmlfile, page);
    EXPECT_EQ(pfmain->tempexe, workingPlayer());
    // The upper-case {PROG} case lists its files under {prog}: Windows ignores case in paths, so
    // both spellings reach the same folder.
    for (const auto& [folder, names] : c.files) EXPECT_EQ(filesIn(expand(folder)), names) << expand(folder);
    const std::string summary = c.target == Target::Web       ? webSummary(picture, page)
                                : c.target == Target::Windows ? windowsSummary(exe)
                                                              : bothSummary(picture, exe, page);
    // Each entry is the caption, a bar and the text. Comparing the whole list also proves that no
    // other question was asked.
    EXPECT_EQ(asked(), std::vector<std::string>{"Carvelle|" + summary});
    EXPECT_EQ(message(0).flags, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(cursorAt(0), vcl::crDefault);
    // The two flags are not opposites by nature: a Both build writes a page too, yet sets only
    // compiledok. webbuilt is for a build of the page alone.
    EXPECT_EQ(pfmain->compiledok, c.target != Target::Web);
    EXPECT_EQ(pfmain->webbuilt, c.target == Target::Web);
    EXPECT_TRUE(pfmain->testbutton.Enabled());
    EXPECT_TRUE(pfmain->tellbutton.Enabled());
    EXPECT_FALSE(pfmain->namestale);
    expectIdle();
    if (c.target != Target::Web) {
      expectPacked(exe);
    } else {
      EXPECT_FALSE(exists(workingPlayer()));
    }
    if (c.target != Target::Windows) {
      // The page names the picture without its folder, so it finds the copy lying beside it once
      // both are on a server.
      EXPECT_NE(readText(page).find("<param name=\"picture\" value=\"cat.jpg\">\r\n"), std::string::npos);
      // For the bare name, ExtractFilePath("game.html") is empty and this reads plain "cat.jpg",
      // which works only while the current folder is still the temporary one.
      EXPECT_EQ(readFile(vcl::ExtractFilePath(page) + "cat.jpg"), pictureBytes);
    }
  }
  // Windows does not remove a folder that is a process's current one, so the test must leave it
  // before the TempFolder goes out of scope.
  SetCurrentDirectoryA(previous);
}

struct Check {
  const char* label;
  Target target;
  std::string picture;
  // Breaks one thing in an otherwise good setup. It receives the program folder with its trailing
  // backslash and runs before the snapshot, so its own changes are not taken for the build's.
  std::function<void(const std::string& program)> arrange;
  std::string caption;
  std::string text;  // {Prog}: the program folder with its first letter upper-cased
  // Shows how far the build came. It stays empty when the picture is refused, but holds the
  // derived name when a support file is missing, because the name is settled between those two
  // groups of checks.
  std::string box;   // the output box afterwards, from an empty one
};

TEST_F(Build, EachCheckStopsTheBuildWithItsMessageAndNothingWrittenOrDeleted) {
  auto remove = [](const char* name) {
    return [name](const std::string& program) { DeleteFileA((program + name).c_str()); };
  };
  // An empty std::function would throw when called, so cases with nothing to arrange still pass a
  // callable.
  auto none = [](const std::string&) {};
  // The bytes are captured by value and live on in the returned function. The path is captured as
  // a pointer, which holds because the callers pass string literals.
  auto write = [](const char* path, Bytes bytes) {
    return [path, bytes](const std::string&) { writeFile(path, bytes); };
  };
  const std::string tail = " a necessary file, cannot be found.  Please correct and try again.";
  // The two extension cases write a real JPEG, so only the name can be the reason for refusal.
  // bad.jpg is the reverse: a good extension on 300 bytes that are no picture.
  const std::vector<Check> checks = {
      {"no picture", Target::Both, "", none, "No Picture File Selected", "You must first select a picture file", ""},
      {"a missing picture", Target::Both, "C:\\pics\\dog.jpg", none, "File Does Not Exist",
       "File: C:\\pics\\dog.jpg does not exist.", ""},
      {"no extension", Target::Web, "C:\\pics\\cat", write("C:\\pics\\cat", samples::jpeg(8, 8)),
       "Picture Not Valid", "File: C:\\pics\\cat is not a valid picture file.", ""},
      {"an unknown extension", Target::Web, "C:\\pics\\cat.txt", write("C:\\pics\\cat.txt", samples::jpeg(8, 8)),
       "Picture Not Valid", "File: C:\\pics\\cat.txt is not a valid picture file.", ""},
      {"unreadable content", Target::Both, "C:\\pics\\bad.jpg", write("C:\\pics\\bad.jpg", Bytes(300, 0x41)),
       "Picture Not Valid", "File: C:\\pics\\bad.jpg is not a valid picture file.", ""},
      {"no runtime.dll", Target::Windows, picture, remove("runtime.dll"), "Runtime.dll Not Found",
       "{Prog}runtime.dll" + tail, "C:\\pics\\cat.exe"},
      {"no puzzle.class", Target::Both, picture, remove("puzzle.class"), "Puzzle.class Not Found",
       "{Prog}puzzle.class" + tail, "C:\\pics\\cat.html"},
      {"no zipsfx32.bin", Target::Windows, picture, remove("zipsfx32.bin"), "Zipsfx32.bin Not Found",
       "{Prog}zipsfx32.bin" + tail, "C:\\pics\\cat.exe"},
  };
  for (const Check& check : checks) {
    SCOPED_TRACE(check.label);
    TearDown();
    SetUp();
    // The program in a folder whose path starts with a small letter.
    std::string program = programFolder();
    // Setting bit 0x20 makes an ASCII letter small: 'C' (0x43) becomes 'c' (0x63), and a small
    // letter stays as it is. The messages must then show the capital again.
    program[0] = static_cast<char>(program[0] | 0x20);
    vcl::Application.setExeName(program + "carv.exe");
    check.arrange(program);
    // A marker: a build that had got past its checks would have deleted or replaced it. Its text
    // is read back below because the snapshot compares names only.
    writeText(workingPlayer(), "an earlier working player");
    pfmain->mainpicturebox.setText(check.picture);
    auto before = snapshot({pics, out, programFolder()});

    build(button(check.target), "");

    std::string text = check.text;
    if (size_t at = text.find("{Prog}"); at != std::string::npos)
      text.replace(at, 6, upper(program.substr(0, 1)) + program.substr(1));
    EXPECT_EQ(asked(), std::vector<std::string>{check.caption + "|" + text});
    EXPECT_EQ(message(0).flags, static_cast<unsigned>(MB_OK));
    // The checks come before the hourglass.
    EXPECT_EQ(cursorAt(0), vcl::crDefault);
    EXPECT_EQ(snapshot({pics, out, programFolder()}), before);
    EXPECT_EQ(readText(workingPlayer()), "an earlier working player");
    EXPECT_EQ(optmenu->outputbox.Text(), check.box);
    // The box may already show a derived name, but the path members are filled only once the
    // checks have passed.
    EXPECT_TRUE(pfmain->exefile.empty());
    EXPECT_FALSE(pfmain->testbutton.Enabled());
    EXPECT_FALSE(pfmain->tellbutton.Enabled());
    expectIdle();
  }
}

// A web page build checks no support file: with none of them beside the
// program it builds, and copies no applet. An upper-case extension and an
// icon load as pictures.
TEST_F(Build, WebPageNeedsNoSupportFileAndTakesAnyPictureKind) {
  struct Picture {
    std::string path;
    Bytes bytes;
    const char* size;
  };
  const Picture pictures[] = {
      {"C:\\pics\\CAT.JPG", samples::jpeg(40, 30), "width=\"40\"\r\nheight=\"30\">"},
      {"C:\\pics\\cat.ico", samples::icon(32), "width=\"32\"\r\nheight=\"32\">"},
  };
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.path);
    TearDown();
    SetUp();
    for (const char* name : {"runtime.dll", "puzzle.class", "zipsfx32.bin"}) DeleteFileA(support(name).c_str());
    // CAT.JPG and cat.jpg are one name to Windows. Writing over the fixture's picture would keep
    // the old spelling on disk, so that file goes first.
    DeleteFileA(picture.c_str());
    writeFile(p.path, p.bytes);
    pfmain->mainpicturebox.setText(p.path);

    build(pfmain->webbutton, "D:\\out\\");

    const std::string name = p.path.substr(pics.size());
    // Both pictures have a three-letter base name, so CAT.JPG gives D:\out\CAT.html and keeps its
    // capitals.
    const std::string page = "D:\\out\\" + name.substr(0, 3) + ".html";
    EXPECT_EQ(asked(), std::vector<std::string>{"Carvelle|" + webSummary(p.path, page)});
    std::vector<std::string> left = {name, name.substr(0, 3) + ".html"};
    // The order differs between the cases: capitals sort before small letters, so CAT.JPG precedes
    // CAT.html, but cat.html precedes cat.ico.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(filesIn(out), left);
    EXPECT_NE(readText(page).find(p.size), std::string::npos);
    expectIdle();
  }
}

TEST_F(Build, AWebPageAfterAWindowsBuildKeepsCompiledokAndSetsWebbuilt) {
  build(pfmain->windowsbutton, "D:\\out\\");
  ASSERT_TRUE(pfmain->compiledok);
  ASSERT_FALSE(pfmain->webbuilt);
  build(pfmain->webbutton, "D:\\out\\");
  EXPECT_TRUE(pfmain->compiledok);
  EXPECT_TRUE(pfmain->webbuilt);
  // Messages add up over the builds of one test, so the last entry is the second build's summary.
  EXPECT_EQ(asked().back(), "Carvelle|" + webSummary(picture, "D:\\out\\cat.html"));
  // The page build deleted the working player of the Windows build.
  EXPECT_FALSE(exists(workingPlayer()));
  EXPECT_EQ(filesIn(out), (std::vector<std::string>{"cat.exe", "cat.html", "cat.jpg", "puzzle.class"}));
}

TEST_F(Build, AMissingPayloadFileGivesNoSummaryAndTheWindowsPageGoes) {
  // The old text is a marker: a build cancelled for a missing payload file must leave an earlier
  // puzzle as it was.
  writeText(out + "cat.exe", "an older puzzle");
  optmenu->soundbox.setText("C:\\pics\\purr.wav");
  build(pfmain->windowsbutton, "D:\\out\\");
  EXPECT_EQ(asked(), std::vector<std::string>{
                         "File Not Found|File: C:\\pics\\purr.wav, cannot be found.  Compilation Cancelled"});
  EXPECT_FALSE(pfmain->compiledok);
  EXPECT_FALSE(pfmain->testbutton.Enabled());
  EXPECT_FALSE(pfmain->tellbutton.Enabled());
  EXPECT_EQ(readText(out + "cat.exe"), "an older puzzle");
  EXPECT_EQ(filesIn(out), std::vector<std::string>{"cat.exe"});
  expectIdle();

  // After a good build the buttons stay enabled through a failed one.
  optmenu->soundbox.setText("");
  build(pfmain->bothbutton, "D:\\out\\");
  ASSERT_TRUE(pfmain->testbutton.Enabled());
  optmenu->soundbox.setText("C:\\pics\\purr.wav");
  // A new name, because the Both build left cat.html in place and a Windows build asks before
  // overwriting a page. It also makes the last check clear: a game.html could only come from this
  // build.
  build(pfmain->windowsbutton, "D:\\out\\game.exe");
  EXPECT_EQ(asked().back(), "File Not Found|File: C:\\pics\\purr.wav, cannot be found.  Compilation Cancelled");
  EXPECT_FALSE(pfmain->compiledok);
  EXPECT_TRUE(pfmain->testbutton.Enabled());
  EXPECT_TRUE(pfmain->tellbutton.Enabled());
  EXPECT_FALSE(exists(out + "game.html"));
}

TEST_F(Build, AKeptPageIsEmbeddedAndStays) {
  writeText(out + "cat.html", "the page the person keeps");
  // The answer is queued before the build, which asks for it while running. A Windows build
  // normally deletes the page it wrote; after No the page is the person's, so it is embedded as it
  // stands and left there.
  person.answerMessage(IDNO);
  build(pfmain->windowsbutton, "D:\\out\\");
  EXPECT_EQ(asked(), (std::vector<std::string>{
                         "File Exists|File: D:\\out\\cat.html already exists.  Overwrite?",
                         "Carvelle|" + windowsSummary("D:\\out\\cat.exe")}));
  EXPECT_EQ(readText(out + "cat.html"), "the page the person keeps");
  Bytes player = readFile(workingPlayer());
  std::vector<PayloadEntry> payload = readPayload(player);
  // Stops here on an empty payload, since the lines below read its first entry.
  ASSERT_FALSE(payload.empty());
  EXPECT_EQ(payload[0].name, "D:\\out\\cat.html");
  EXPECT_EQ(entryBytes(player, payload[0]), readFile(out + "cat.html"));
}

TEST_F(Build, AnAppletOrPictureInTheOutputFolderIsNeverReplaced) {
  for (Target target : {Target::Web, Target::Both}) {
    // The page from the first pass would bring up the overwrite question in the second, so it is
    // removed. The applet and the picture are written anew to give both passes the same start.
    DeleteFileA((out + "cat.html").c_str());
    writeText(out + "puzzle.class", "the person's own applet");
    writeText(out + "cat.jpg", "another cat");
    build(button(target), "D:\\out\\");
    EXPECT_EQ(readText(out + "puzzle.class"), "the person's own applet");
    EXPECT_EQ(readText(out + "cat.jpg"), "another cat");
  }
}

// The finished puzzle, run as the person's friend would run it: the stub
// extracts the working player and starts it, and the player reports the
// payload it finds in its own file.
TEST_F(Build, TheFinishedPuzzleExtractsThePlayerWhichFindsItsPayload) {
  TempFolder extracted;
  const std::string report = extracted / "report.txt";
  // With this file beside the program the payload has a sixth entry, the last in the list below.
  writeText(support("puzinstruct.html"), "<html>help</html>");
  pfmain->columns.setValue(7);
  pfmain->rows.setValue(5);
  optmenu->titlebox.setText("Seven by five");
  optmenu->thumbbox.setChecked(false);
  optmenu->prescrambledbox.setChecked(true);
  build(pfmain->bothbutton, "D:\\out\\game.htm");
  ASSERT_EQ(asked().size(), 1u);
  ASSERT_TRUE(exists(out + "game.exe"));

  // The started program inherits these variables. They are cleared straight after the run, with no
  // ASSERT in between that could leave them set for later tests.
  SetEnvironmentVariableA("CARVELLE_SFX_FOLDER", extracted.path().c_str());
  SetEnvironmentVariableA("CARVELLE_PLAYER_REPORT", report.c_str());
  const unsigned long code = runProgram("D:\\out\\game.exe", "\"D:\\out\\game.exe\"", 20000);
  SetEnvironmentVariableA("CARVELLE_SFX_FOLDER", nullptr);
  SetEnvironmentVariableA("CARVELLE_PLAYER_REPORT", nullptr);
  EXPECT_EQ(code, 0u);

  // The extracted player is the working player, byte for byte.
  Bytes player = readFile(extracted / "puzzle.exe");
  EXPECT_EQ(player, readFile(workingPlayer()));
  const std::string text = readText(report);
  // The order matters, since entry i of the payload is compared with name i: page, picture,
  // applet, program, stub, help. A Both build keeps its page, so all six can still be read from
  // their own places.
  const std::vector<std::string> names = {"D:\\out\\game.html", picture, support("puzzle.class"),
                                          support("carv.exe"), support("zipsfx32.bin"),
                                          support("puzinstruct.html")};
  std::vector<PayloadEntry> payload = readPayload(player);
  ASSERT_EQ(payload.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(payload[i].name, names[i]);
    Bytes bytes = entryBytes(player, payload[i]);
    EXPECT_EQ(bytes, readFile(names[i]));
    // The player's own report names each file with its size and place.
    const std::string entry = "entry " + std::to_string(payload[i].start) + " " + std::to_string(bytes.size()) + " ";
    size_t at = text.find(entry);
    ASSERT_NE(at, std::string::npos) << text;
    size_t end = text.find("\r\n", at);
    // The name ends its line, so the text just before the line break, as long as the name, must
    // equal it.
    EXPECT_EQ(text.substr(end - names[i].size(), names[i].size()), names[i]);
  }
  EXPECT_NE(text.find("end 6\r\n"), std::string::npos) << text;
  const std::string page = readText("D:\\out\\game.html");
  // The values differ from case to case on purpose of the options set above: the unchecked thumb
  // box gives 0 and the checked prescramble box 1. The last row is the 64 x 48 size of the
  // fixture's picture.
  for (const char* row : {"<param name=\"picture\" value=\"cat.jpg\">\r\n", "<param name=\"columns\" value=\"7\">\r\n",
                          "<param name=\"rows\" value=\"5\">\r\n", "<param name=\"thumb\" value=\"0\">\r\n",
                          "<param name=\"prescramble\" value=\"1\">\r\n",
                          "<param name=\"title\" value=\"Seven by five\">\r\n", "width=\"64\"\r\nheight=\"48\">\r\n"})
    EXPECT_NE(page.find(row), std::string::npos) << row;
}

TEST_F(Build, APageThatCannotBeWrittenStopsTheBuildBeforeTheCompile) {
  writeText(out + "game.exe", "an older puzzle");
  // The folder "missing" does not exist, so writing the page fails first. No working player may
  // appear after that, and the older game.exe one folder up stays alone.
  build(pfmain->bothbutton, "D:\\out\\missing\\game.exe");
  ASSERT_EQ(messageCount(), 1u);
  EXPECT_EQ(message(0).caption, "Cannot Write Page");
  EXPECT_NE(message(0).text.find("D:\\out\\missing\\game.html"), std::string::npos);
  EXPECT_FALSE(exists(workingPlayer()));
  EXPECT_FALSE(pfmain->compiledok);
  EXPECT_FALSE(pfmain->testbutton.Enabled());
  EXPECT_EQ(filesIn(out), std::vector<std::string>{"game.exe"});
  expectIdle();
}

TEST_F(Build, APlayerThatCannotBeCopiedIsReportedWithTheSystemsReason) {
  // A folder where the working player goes: neither deleted nor replaced.
  ASSERT_TRUE(CreateDirectoryA(workingPlayer().c_str(), nullptr));
  // Makes the same copy that the build will try, to get the system's own wording, so the test does
  // not depend on the language of Windows. GetLastError must be read at once, before another call
  // can change it.
  ASSERT_FALSE(CopyFileA(support("runtime.dll").c_str(), workingPlayer().c_str(), FALSE));
  const std::string reason = vcl::SysErrorMessage(GetLastError());
  ASSERT_FALSE(reason.empty());

  build(pfmain->bothbutton, "D:\\out\\");

  EXPECT_EQ(cursorAt(0), vcl::crDefault);
  EXPECT_EQ(asked(), std::vector<std::string>{"Cannot Copy Player|The working player " + workingPlayer() +
                                              " could not be made from " + support("runtime.dll") + ".  " +
                                              reason + "."});
  EXPECT_FALSE(pfmain->compiledok);
  EXPECT_FALSE(pfmain->testbutton.Enabled());
  EXPECT_FALSE(exists(out + "cat.exe"));
  expectIdle();
}

TEST_F(Build, AFailedPackingIsReportedAndTheWindowIsReadyAgain) {
  struct Failure {
    const char* label;
    std::string caption;
    std::string text;
    unsigned flags;
  };
  // The first failure comes when the finished file is put in place, the second while the stub is
  // read. They differ in caption and flags, as only the second goes through the default report
  // with its stop icon.
  const Failure failures[] = {
      // A folder where the finished puzzle goes: it cannot be replaced.
      {"a folder of the puzzle's name", "Cannot Write Puzzle",
       "The puzzle D:\\out\\cat.exe could not be written.  " + vcl::SysErrorMessage(ERROR_ACCESS_DENIED) + ".",
       MB_OK},
      // A stub that another program holds: the packing's own failure, in the
      // default report.
      {"a stub held by another program", "Carvelle", "Cannot open file {prog}ZipSFX32.bin", MB_OK | MB_ICONSTOP},
  };
  for (const Failure& c : failures) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.caption == "Carvelle") {
      // A share mode of 0 refuses further opens while the handle lives. The stub still exists, so
      // the check for a missing file passes and the failure comes later, in the packing.
      held = CreateFileA(support("zipsfx32.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
    } else {
      makeFolder(out + "cat.exe");
    }
    build(pfmain->windowsbutton, "D:\\out\\");
    // Closed before the checks, so the handle is gone by the time the next TearDown clears the
    // folder.
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);

    std::string text = c.text;
    if (size_t at = text.find("{prog}"); at != std::string::npos) text.replace(at, 6, programFolder());
    EXPECT_EQ(asked(), std::vector<std::string>{c.caption + "|" + text});
    EXPECT_EQ(message(0).flags, c.flags);
    EXPECT_EQ(cursorAt(0), vcl::crDefault);
    // The page that this build wrote goes on this way out too.
    EXPECT_EQ(filesIn(out), std::vector<std::string>(c.caption == "Carvelle" ? 0 : 1, "cat.exe"));
    EXPECT_FALSE(pfmain->testbutton.Enabled());
    expectIdle();
  }
}

}  // namespace

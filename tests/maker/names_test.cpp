// Names outside the ANSI code page (cp1252 in the test prefix), as the
// person gives them: typed into the boxes through the message loop, pasted
// from the clipboard, or entered as keyboard input. Such a name stops the
// build with one message before anything is written; names within the code
// page are built end to end.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/maker/puzzle_fixture.h"
#include "tests/support/picturesamples.h"
#include "tests/support/systemdialogs.h"
#include "tests/support/widetext.h"
#include "vcl/app.h"
#include "vcl/screen.h"

using namespace testing_support;
using namespace makertests;

namespace {

void writeWide(const std::wstring& path, const Bytes& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot create the file";
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  CloseHandle(file);
}

// Calls visit with the path relative to folder, by its real name, and
// whether it is a folder, for everything below folder; a folder comes after
// what it holds.
void walkWide(const std::wstring& folder, const std::wstring& prefix,
              const std::function<void(const std::wstring&, bool)>& visit) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + prefix + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool isFolder = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    if (isFolder) walkWide(folder, prefix + name + L"\\", visit);
    visit(prefix + name, isFolder);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// Every file and folder below a folder, relative to it.
std::vector<std::wstring> filesBelow(const std::string& folder) {
  std::vector<std::wstring> names;
  walkWide(wide(folder), L"", [&](const std::wstring& name, bool) { names.push_back(name); });
  std::sort(names.begin(), names.end());
  return names;
}

// The ANSI helpers of the fixture cannot remove a file whose name the code
// page lacks.
void removeWide(const std::wstring& folder) {
  walkWide(folder, L"", [&](const std::wstring& name, bool isFolder) {
    if (isFolder)
      RemoveDirectoryW((folder + name).c_str());
    else
      DeleteFileW((folder + name).c_str());
  });
}

// The person's ways of putting a name into a box.
enum class Arrival { Typed, Pasted, Keyboard };

void putInto(vcl::TEdit& box, Arrival how, const std::wstring& text) {
  box.setText("");
  switch (how) {
    case Arrival::Typed:
      typeWide(box, text);
      break;
    case Arrival::Pasted:
      pasteWide(box, text);
      break;
    case Arrival::Keyboard:
      pressWide(box, text);
      break;
  }
}

class Names : public PuzzleTest {
 protected:
  void TearDown() override {
    removeWide(wide(pics));
    removeWide(wide(out));
    PuzzleTest::TearDown();
  }
};

const std::string unusable =
    " holds characters that Carvelle cannot use.  Rename the file or its folder, or choose another name, and try "
    "again.";

struct Unusable {
  const char* label;
  vcl::TEdit& (*box)();
  Arrival how;
  std::wstring name;
  std::string shown;  // the name in the message: '?' for each character the code page lacks
  std::vector<std::wstring> files;  // made beforehand, so that only the name can be wrong
};

vcl::TEdit& picturebox() { return pfmain->mainpicturebox; }
vcl::TEdit& outputbox() { return optmenu->outputbox; }
vcl::TEdit& openbox() { return optmenu->openbox; }
vcl::TEdit& closebox() { return optmenu->closebox; }
vcl::TEdit& soundbox() { return optmenu->soundbox; }

TEST_F(Names, ANameOutsideTheCodePageStopsTheBuildWithOneMessageAndNothingWritten) {
  const std::vector<Unusable> cases = {
      {"Japanese picture, typed", picturebox, Arrival::Typed, L"C:\\pics\\\u732B.jpg", "C:\\pics\\?.jpg",
       {L"C:\\pics\\\u732B.jpg"}},
      {"Cyrillic picture, pasted", picturebox, Arrival::Pasted, L"C:\\pics\\\u043A\u043E\u0442.jpg",
       "C:\\pics\\???.jpg", {L"C:\\pics\\\u043A\u043E\u0442.jpg"}},
      {"Cyrillic picture, keyboard", picturebox, Arrival::Keyboard, L"C:\\pics\\\u043A\u043E\u0442.jpg",
       "C:\\pics\\???.jpg", {L"C:\\pics\\\u043A\u043E\u0442.jpg"}},
      // The code page's look-alikes would name another picture that is there.
      {"Polish picture with a look-alike beside it", picturebox, Arrival::Typed, L"C:\\pics\\\u0141\u00F3d\u017A.jpg",
       "C:\\pics\\?\xF3" "d?.jpg", {L"C:\\pics\\\u0141\u00F3d\u017A.jpg", L"C:\\pics\\L\u00F3dz.jpg"}},
      {"a picture in a Japanese folder", picturebox, Arrival::Typed, L"C:\\pics\\\u5199\u771F\\cat.jpg",
       "C:\\pics\\??\\cat.jpg", {L"C:\\pics\\\u5199\u771F\\cat.jpg"}},
      {"output name, typed", outputbox, Arrival::Typed, L"D:\\out\\\u732B.exe", "D:\\out\\?.exe", {}},
      {"opening picture, pasted", openbox, Arrival::Pasted, L"C:\\pics\\\u043A\u043E\u0442.jpg", "C:\\pics\\???.jpg",
       {L"C:\\pics\\\u043A\u043E\u0442.jpg"}},
      {"closing picture, typed", closebox, Arrival::Typed, L"C:\\pics\\\u732B.gif", "C:\\pics\\?.gif",
       {L"C:\\pics\\\u732B.gif"}},
      {"sound, typed", soundbox, Arrival::Typed, L"C:\\pics\\\u043C\u044F\u0443.wav", "C:\\pics\\???.wav",
       {L"C:\\pics\\\u043C\u044F\u0443.wav"}},
  };
  for (const Unusable& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    for (const std::wstring& file : c.files) {
      CreateDirectoryW(file.substr(0, file.rfind(L'\\')).c_str(), nullptr);
      writeWide(file, samples::jpeg(16, 16));
    }
    writeText(workingPlayer(), "an earlier working player");
    pfmain->Show();
    pfmain->windowsbutton.setChecked(true);
    optmenu->outputbox.setText(out);
    putInto(c.box(), c.how, c.name);
    // As the options dialog leaves it.
    pfmain->namestale = false;
    ASSERT_FALSE(c.box().Text().empty());
    const auto before = std::map<std::string, std::vector<std::wstring>>{
        {pics, filesBelow(pics)}, {out, filesBelow(out)}, {programFolder(), filesBelow(programFolder())}};
    const std::string output = optmenu->outputbox.Text();

    pfmain->compilebuttonClick(nullptr);

    EXPECT_EQ(asked(), std::vector<std::string>{"Name Cannot Be Used|The name " + c.shown + unusable});
    EXPECT_EQ(message(0).flags, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(cursorAt(0), vcl::crDefault);
    const auto after = std::map<std::string, std::vector<std::wstring>>{
        {pics, filesBelow(pics)}, {out, filesBelow(out)}, {programFolder(), filesBelow(programFolder())}};
    EXPECT_EQ(after, before);
    EXPECT_TRUE(readText(workingPlayer()) == "an earlier working player");
    EXPECT_EQ(optmenu->outputbox.Text(), output);
    EXPECT_TRUE(pfmain->exefile.empty());
    EXPECT_FALSE(pfmain->compiledok);
    EXPECT_FALSE(pfmain->testbutton.Enabled());
    EXPECT_FALSE(pfmain->building);
    EXPECT_TRUE(pfmain->compilebutton.Enabled());
  }
}

// The browse buttons of both windows, with the system's own dialogs: the
// person types the name into the dialog, which finds the file; a name that
// comes back changed is refused with one warning, the dialog comes again
// and is cancelled, and the box keeps what it held.
TEST_F(Names, TheBrowseButtonsRefuseANameOutsideTheCodePage) {
  struct Browse {
    const char* label;
    void (*click)();
    vcl::TEdit& (*box)();
    std::wstring typed;
    const char* caption;  // of the warning
    std::string shown;    // in the warning; in the box when accepted
    bool accepted;
  };
  const std::vector<Browse> cases = {
      {"picture, Japanese", [] { pfmain->mainbrowseClick(nullptr); }, picturebox, L"C:\\pics\\\u732B.jpg", "Open",
       "C:\\pics\\?.jpg", false},
      {"picture, look-alikes", [] { pfmain->mainbrowseClick(nullptr); }, picturebox,
       L"C:\\pics\\\u0141\u00F3d\u017A.jpg", "Open", "C:\\pics\\L\xF3" "dz.jpg", false},
      {"picture, letters of the code page", [] { pfmain->mainbrowseClick(nullptr); }, picturebox,
       L"C:\\pics\\caf\u00E9.jpg", "", "C:\\pics\\caf\xE9.jpg", true},
      {"opening picture, Cyrillic", [] { optmenu->openbrowseClick(nullptr); }, openbox,
       L"C:\\pics\\\u043A\u043E\u0442.jpg", "Open", "C:\\pics\\???.jpg", false},
      {"closing picture, Japanese", [] { optmenu->closebrowseClick(nullptr); }, closebox, L"C:\\pics\\\u732B.jpg",
       "Open", "C:\\pics\\?.jpg", false},
      {"sound, Cyrillic", [] { optmenu->soundbrowseClick(nullptr); }, soundbox, L"C:\\pics\\\u043C\u044F\u0443.wav",
       "Open", "C:\\pics\\???.wav", false},
      {"output, look-alikes", [] { optmenu->outputbrowseClick(nullptr); }, outputbox,
       L"D:\\out\\\u0141\u00F3d\u017A.exe", "Finished Puzzle Path and Filename", "D:\\out\\L\xF3" "dz.exe", false},
  };
  for (const wchar_t* name : {L"\u732B.jpg", L"\u0141\u00F3d\u017A.jpg", L"caf\u00E9.jpg", L"\u043A\u043E\u0442.jpg",
                              L"\u043C\u044F\u0443.wav"})
    writeWide(wide(pics) + name, samples::jpeg(16, 16));
  pfmain->Show();
  pfmain->windowsbutton.setChecked(true);
  for (const Browse& c : cases) {
    SCOPED_TRACE(c.label);
    vcl::TEdit& box = c.box();
    box.setText(picture);
    const auto before = filesBelow(pics);
    std::vector<DialogStep> steps = {{DialogStep::TypeName, c.typed}};
    if (!c.accepted) steps.insert(steps.end(), {{DialogStep::ReadBox, L""}, {DialogStep::Cancel, L""}});
    {
      DialogWalk walk(steps);
      vcl::setResponder(nullptr);
      c.click();
      vcl::setResponder(&watch);
      EXPECT_TRUE(walk.finished()) << "every step found its window";
      if (c.accepted) {
        EXPECT_TRUE(walk.boxes().empty());
      } else {
        EXPECT_EQ(walk.boxes(), std::vector<std::string>{std::string(c.caption) + "|" + c.shown +
                                                         "\nThe name holds characters that Carvelle cannot use."
                                                         "\nRename the file or its folder and try again."});
      }
    }
    EXPECT_EQ(box.Text(), c.accepted ? c.shown : picture);
    EXPECT_EQ(filesBelow(pics), before);
    EXPECT_EQ(filesBelow(out), std::vector<std::wstring>{});
  }
}

// A name changed after the output name was derived from an unusable one:
// the build derives it again, so the stale name is no reason to stop.
TEST_F(Names, AStaleOutputNameIsDerivedAgainNotRefused) {
  pfmain->Show();
  typeWide(optmenu->outputbox, L"D:\\out\\\u732B.exe");
  pfmain->bothbutton.setChecked(true);
  pfmain->mainpicturebox.setText(picture);
  ASSERT_TRUE(pfmain->namestale);

  pfmain->compilebuttonClick(nullptr);

  ASSERT_EQ(messageCount(), 1u);
  EXPECT_EQ(message(0).caption, "Carvelle");
  EXPECT_EQ(optmenu->outputbox.Text(), "C:\\pics\\cat.html");
  EXPECT_TRUE(exists("C:\\pics\\cat.exe"));
}

// Letters of the code page outside ASCII, typed as the person types them:
// the picture, the page, the copy beside it and the payload keep them.
TEST_F(Names, ANameWithinTheCodePageIsBuiltEndToEnd) {
  for (const std::string name : {"caf\xE9", "\xFC" "ber", "stra\xDF" "e"}) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    const std::string chosen = pics + name + ".jpg";
    writeFile(chosen, pictureBytes);
    pfmain->Show();
    pfmain->bothbutton.setChecked(true);
    putInto(pfmain->mainpicturebox, Arrival::Typed, wide(chosen));
    ASSERT_EQ(pfmain->mainpicturebox.Text(), chosen);
    optmenu->outputbox.setText(out);
    pfmain->namestale = false;

    pfmain->compilebuttonClick(nullptr);

    ASSERT_EQ(messageCount(), 1u) << asked().front();
    EXPECT_EQ(message(0).caption, "Carvelle");
    EXPECT_NE(message(0).text.find("Copy or e-mail D:\\out\\" + name + ".exe to any other computer"),
              std::string::npos);
    std::vector<std::string> built = {name + ".exe", name + ".html", name + ".jpg", "puzzle.class"};
    std::sort(built.begin(), built.end());
    EXPECT_EQ(filesIn(out), built);
    EXPECT_EQ(readFile(out + name + ".jpg"), pictureBytes);
    EXPECT_NE(readText(out + name + ".html").find("<param name=\"picture\" value=\"" + name + ".jpg\">\r\n"),
              std::string::npos);
    Bytes player = readFile(workingPlayer());
    std::vector<PayloadEntry> payload = readPayload(player);
    ASSERT_GE(payload.size(), 2u);
    EXPECT_EQ(payload[0].name, out + name + ".html");
    EXPECT_EQ(payload[1].name, chosen);
    EXPECT_EQ(entryBytes(player, payload[1]), pictureBytes);
    EXPECT_TRUE(pfmain->compiledok);
  }
}

}  // namespace

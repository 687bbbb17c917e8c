/*
 * Checks the exact bytes of the HTML page that pagetext builds from a pagevalues record: an applet
 * tag with its parameter rows. The tests start from sunset() and change only the fields they are
 * about. Two of them put the expected page together from a fixed head, a varying middle and a
 * fixed tail, and compare it whole. The other two split the written page with rowsof and look at
 * rows by index, so the place of a row is part of what is checked.
 */
#include "maker/pagetext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/maker/pagerows.h"

using makertests::rowsof;

namespace {

const char* const defaulttitle = "Vevodod Iderad - Click to Begin";

// Leaves thumb, prescrambled, loop, sound, opening and closing at their defaults. The default page
// test relies on those defaults adding no row and leaving the goto value empty.
pagevalues sunset() {
  pagevalues v;
  v.width = 400;
  v.height = 300;
  v.picture = "Sunset.jpg";
  v.columns = 4;
  v.rows = 3;
  v.title = defaulttitle;
  return v;
}

// The inverse of rowsof: the last row gets its CR LF too, so the rows "a" and "b" give 6 bytes.
std::string joined(const std::vector<std::string>& rows) {
  std::string page;
  for (const auto& row : rows) page += row + "\r\n";
  return page;
}

const std::vector<std::string> head = {
    "<html>", "<head>", "</head>", "<body>", "", "<p align=\"center\">", "<applet code=\"puzzle.class\"",
    "width=\"400\"", "height=\"300\">", "<param name=\"picture\" value=\"Sunset.jpg\">",
    "<param name=\"columns\" value=\"4\">", "<param name=\"rows\" value=\"3\">"};
const std::vector<std::string> tail = {"</applet>", "</p>", "", "</body>", "</html>"};
// Has to stand before optioncases, which copies gotorow and titlerow while it is initialised;
// variables of one file are initialised in the order they are written.
const std::string gotorow = "<param name=\"goto\" value=\"\">";
const std::string titlerow = "<param name=\"title\" value=\"Vevodod Iderad - Click to Begin\">";

TEST(PageText, DefaultPageIsNineteenRowsOf349Bytes) {
  std::vector<std::string> rows = head;
  rows.push_back(gotorow);
  rows.push_back(titlerow);
  rows.insert(rows.end(), tail.begin(), tail.end());
  std::string page = pagetext(sunset());
  EXPECT_EQ(page, joined(rows));
  EXPECT_EQ(page.size(), 349u);
  EXPECT_EQ(rowsof(page).size(), 19u);
  // The closing tag has 7 characters and its CR LF 2, hence the last 9 bytes.
  EXPECT_EQ(page.substr(page.size() - 9), "</html>\r\n");
}

struct OptionCase {
  const char* name;
  // A thumb row is expected when thumb is false, a prescramble row when prescrambled is true. The
  // loop value shows only beside a sound.
  bool thumb, prescrambled, loop;
  const char* sound;
  const char* opening;
  // The rows between the rows row and the end of the applet tag.
  std::vector<std::string> middle;
  // Written as the 349 bytes of the default page plus the added rows. A param row costs 26 bytes,
  // CR LF included, plus its name and value: thumb with "0" is 26 + 5 + 1 = 32.
  size_t bytes;
};

const std::vector<OptionCase> optioncases = {
    {"no thumbnail", false, false, false, "", "",
     {"<param name=\"thumb\" value=\"0\">", gotorow, titlerow}, 349 + 32},
    {"pre-scrambled", true, true, false, "", "",
     {"<param name=\"prescramble\" value=\"1\">", gotorow, titlerow}, 349 + 38},
    {"both switches in order", false, true, false, "", "",
     {"<param name=\"thumb\" value=\"0\">", "<param name=\"prescramble\" value=\"1\">", gotorow, titlerow},
     349 + 32 + 38},
    {"sound repeated", true, false, true, "C:\\s.wav", "",
     {gotorow, titlerow, "<param name=\"sound\" value=\"C:\\s.wav\">", "<param name=\"loop\" value=\"1\">"},
     349 + 39 + 31},
    {"sound once", true, false, false, "C:\\s.wav", "",
     {gotorow, titlerow, "<param name=\"sound\" value=\"C:\\s.wav\">", "<param name=\"loop\" value=\"0\">"},
     349 + 39 + 31},
    {"repeat without sound", true, false, true, "", "", {gotorow, titlerow}, 349},
    {"opening without sound", true, false, false, "", "o.bmp",
     {gotorow, titlerow, "<param name=\"opening\" value=\"o.bmp\">"}, 349 + 38},
    {"sound, loop, opening", true, false, true, "s.mid", "o.bmp",
     {gotorow, titlerow, "<param name=\"sound\" value=\"s.mid\">", "<param name=\"loop\" value=\"1\">",
      "<param name=\"opening\" value=\"o.bmp\">"},
     349 + 36 + 31 + 38},
    {"one space is not empty", true, false, false, " ", " ",
     {gotorow, titlerow, "<param name=\"sound\" value=\" \">", "<param name=\"loop\" value=\"0\">",
      "<param name=\"opening\" value=\" \">"},
     349 + 32 + 31 + 34},
};

TEST(PageText, OptionStatesChooseTheirRows) {
  for (const auto& c : optioncases) {
    SCOPED_TRACE(c.name);
    pagevalues v = sunset();
    v.thumb = c.thumb;
    v.prescrambled = c.prescrambled;
    v.loop = c.loop;
    v.sound = c.sound;
    v.opening = c.opening;
    std::vector<std::string> rows = head;
    rows.insert(rows.end(), c.middle.begin(), c.middle.end());
    rows.insert(rows.end(), tail.begin(), tail.end());
    std::string page = pagetext(v);
    EXPECT_EQ(page, joined(rows));
    EXPECT_EQ(page.size(), c.bytes);
  }
}

TEST(PageText, ValuesReachThePageUnescaped) {
  pagevalues v = sunset();
  v.title = "Tom & \"Jerry\" <b>";
  // The closing value is the one that lands in the goto row.
  v.closing = "http://x/?a=1&b=<2>";
  v.picture = "Beach Day.GIF";
  std::vector<std::string> rows = rowsof(pagetext(v));
  // An assertion, because the indexes below would run past the end of a shorter page.
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows[9], "<param name=\"picture\" value=\"Beach Day.GIF\">");
  EXPECT_EQ(rows[12], "<param name=\"goto\" value=\"http://x/?a=1&b=<2>\">");
  EXPECT_EQ(rows[13], "<param name=\"title\" value=\"Tom & \"Jerry\" <b>\">");
}

TEST(PageText, EmptyPictureHasZeroSize) {
  pagevalues v = sunset();
  v.width = 0;
  v.height = 0;
  v.title = "";
  std::vector<std::string> rows = rowsof(pagetext(v));
  EXPECT_EQ(rows[7], "width=\"0\"");
  EXPECT_EQ(rows[8], "height=\"0\">");
  // An empty title still gets its row, so the rows after it keep their places.
  EXPECT_EQ(rows[13], "<param name=\"title\" value=\"\">");
}

}  // namespace

/*
 * Assembles the applet page from top to bottom in a single string. The helpers line and param
 * append to that string, and pagetext decides which optional rows appear.
 */
#include "maker/pagetext.h"

#include <string>

namespace {

void line(vcl::String& page, const vcl::String& text) {
  page += text;
  page += "\r\n";
}

// With name "rows" and value "3" this appends <param name="rows" value="3">.
void param(vcl::String& page, const char* name, const vcl::String& value) {
  line(page, vcl::String("<param name=\"") + name + "\" value=\"" + value + "\">");
}

}  // namespace

vcl::String pagetext(const pagevalues& values) {
  vcl::String page;
  line(page, "<html>");
  line(page, "<head>");
  line(page, "</head>");
  line(page, "<body>");
  line(page, "");
  line(page, "<p align=\"center\">");
  // The applet tag runs over three lines and is closed by the ">" after the height, so these must
  // stay together and in order.
  line(page, "<applet code=\"puzzle.class\"");
  line(page, "width=\"" + std::to_string(values.width) + "\"");
  line(page, "height=\"" + std::to_string(values.height) + "\">");
  param(page, "picture", values.picture);
  param(page, "columns", std::to_string(values.columns));
  param(page, "rows", std::to_string(values.rows));
  if (!values.thumb) line(page, "<param name=\"thumb\" value=\"0\">");
  if (values.prescrambled) line(page, "<param name=\"prescramble\" value=\"1\">");
  // goto and title are written even when empty, unlike sound and opening.
  param(page, "goto", values.closing);
  param(page, "title", values.title);
  // A box counts as empty only when it holds no character at all.
  if (!values.sound.empty()) {
    param(page, "sound", values.sound);
    line(page, values.loop ? "<param name=\"loop\" value=\"1\">" : "<param name=\"loop\" value=\"0\">");
  }
  if (!values.opening.empty()) param(page, "opening", values.opening);
  line(page, "</applet>");
  line(page, "</p>");
  line(page, "");
  line(page, "</body>");
  line(page, "</html>");
  return page;
}

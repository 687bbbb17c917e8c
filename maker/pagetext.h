// The web page puzzle: an HTML page whose applet tag starts puzzle.class
// with the picture, the grid and the options as its parameters. Pure text
// work, so the page can be built and checked without any window.
#pragma once

#include "vcl/sysutils.h"

// What the page is made of, as the main window and the options dialog hold
// it at the moment of writing.
struct pagevalues {
  int width = 0;   // the picture's size in pixels; 0 when there is none
  int height = 0;
  vcl::String picture;  // the picture's bare file name
  int columns = 0;
  int rows = 0;
  bool thumb = true;          // thumbbox: thumbnail allowed
  bool prescrambled = false;  // prescrambledbox
  vcl::String closing;        // closebox: the "goto" value
  vcl::String title;          // titlebox
  vcl::String sound;          // soundbox; no sound rows when empty
  bool loop = false;          // loopbutton
  vcl::String opening;        // openbox; no opening row when empty
};

// The page's bytes: every line ended by CR LF, the last one too. Nothing is
// escaped: the applet receives each value exactly as the boxes hold it.
vcl::String pagetext(const pagevalues& values);

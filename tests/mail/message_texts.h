// The texts every friend's message is built from, as the tests expect
// them. Pure, so the native build's message tests use it too.
#pragma once

#include <string>

namespace mailtests {

// The paragraph breaks of a friend's message: as written for a mail client
// and as escaped in a mailto: address.
inline const std::string crlf2 = "\r\n\r\n";
inline const std::string pct2 = "%0D%0A%0D%0A";

// The instructions that start every friend's message, brk after each.
inline std::string head(const std::string& brk) {
  return "Instructions:" + brk +
         "1. Select or fill in E-mail addresses of the people that you want to tell about this puzzle." + brk +
         "2. Erase these instructions, and write a note about the puzzle." + brk;
}

}  // namespace mailtests

// A page's rows, for the tests that compare written pages line by line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace makertests {

// The text between CR LF pairs; fails the test when bytes follow the last one.
inline std::vector<std::string> rowsof(const std::string& page) {
  std::vector<std::string> rows;
  size_t start = 0;
  for (size_t end; (end = page.find("\r\n", start)) != std::string::npos; start = end + 2)
    rows.push_back(page.substr(start, end - start));
  EXPECT_EQ(start, page.size()) << "bytes after the last CR LF";
  return rows;
}

}  // namespace makertests

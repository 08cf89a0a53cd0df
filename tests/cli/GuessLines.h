// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The fields of a line of --guess.
struct Line {
  std::string name, score, text, same;
};

inline std::vector<Line> Lines(const std::string& out) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t end = out.find('\n', at);
    std::vector<std::string> fields;
    for (std::size_t start = at;;) {
      // Capping at end keeps a TAB of a later line out of this one. Without a final newline both
      // can be npos, and substr then takes the rest.
      const std::size_t tab = std::min(out.find('\t', start), end);
      fields.push_back(out.substr(start, tab - start));
      if (tab == end) break;
      start = tab + 1;
    }
    EXPECT_GE(fields.size(), 3u) << out.substr(at, end - at);
    EXPECT_LE(fields.size(), 4u) << out.substr(at, end - at);
    // A line with three fields gets an empty same; the indexes below also stay valid after a
    // failed EXPECT.
    fields.resize(4);
    lines.push_back({fields[0], fields[1], fields[2], fields[3]});
    at = end == std::string::npos ? out.size() : end + 1;
  }
  return lines;
}

// Golden screens for tests: the rows a view should show, written as the text a user sees
// ("╔═[■]═══ Ab ═3═[↑]═╗"), with a row of colour letters under each and a key that names the
// attribute of each letter. A mismatch is reported as the rows that were shown, in the same
// form, so the failure reads like the expectation.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "system/cp866.h"
#include "terminal/screen_buffer.h"

namespace quorlane::testing {

// One expected row: the glyphs in UTF-8, and (optionally) one colour letter per cell. A space
// in `colours` leaves that cell's attribute unchecked; an empty `colours` checks none.
struct GoldenRow {
  std::string_view text;
  std::string_view colours = {};
};

// The attribute that each colour letter stands for.
using ColourKey = std::map<char, std::uint8_t>;

// Checks the rows of `screen` from (x, y) against `rows`, each as wide as its text.
inline ::testing::AssertionResult screenShows(const ScreenBuffer& screen, int x, int y,
                                              const std::vector<GoldenRow>& rows,
                                              const ColourKey& key = {}) {
  std::string failures;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string expected = utf8ToCp866(rows[r].text);
    const int row = y + static_cast<int>(r);
    std::string shownText, shownColours;
    bool same = true;
    for (std::size_t c = 0; c < expected.size(); ++c) {
      const int column = x + static_cast<int>(c);
      const bool inside = column < screen.width() && row < screen.height();
      const Cell cell = inside ? screen.at(column, row) : Cell{'?', 0};
      shownText.push_back(static_cast<char>(cell.ch));
      char letter = '?';
      for (const auto& [name, attribute] : key)
        if (attribute == cell.attr) letter = name;
      shownColours.push_back(letter);
      if (!inside || cell.ch != static_cast<std::uint8_t>(expected[c])) same = false;
      if (c < rows[r].colours.size() && rows[r].colours[c] != ' ') {
        const auto wanted = key.find(rows[r].colours[c]);
        if (wanted == key.end() || wanted->second != cell.attr) same = false;
      }
    }
    if (same) continue;
    failures += "\n  row " + std::to_string(row) + " shows \"" + cp866ToUtf8(shownText) + "\"";
    failures += "\n              colours \"" + shownColours + "\"";
    failures += "\n         expected \"" + std::string(rows[r].text) + "\"";
    if (!rows[r].colours.empty())
      failures += "\n              colours \"" + std::string(rows[r].colours) + "\"";
  }
  if (failures.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen differs:" << failures;
}

}  // namespace quorlane::testing

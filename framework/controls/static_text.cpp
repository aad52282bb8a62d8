/*
 * Turns a text into screen lines and draws as many as fit the view; the layout is computed again
 * at each draw, so it follows the current width.
 */
#include "framework/controls/static_text.h"

namespace quorlane {

namespace {

// Breaks one paragraph (no CR inside) into lines of at most `width` bytes.
void wrapParagraph(std::string_view paragraph, int width, std::vector<StaticTextLine>& lines) {
  const bool centred = !paragraph.empty() && paragraph.front() == kCenterMark;
  // The mark is removed before measuring, so it takes no column, and it centres all the lines its
  // paragraph wraps into.
  if (centred) paragraph.remove_prefix(1);
  const auto room = static_cast<std::size_t>(width);
  auto place = [&](std::string_view piece) {
    // A piece of 7 bytes in 20 columns starts at column 6; an odd remainder leaves the extra blank
    // on the right.
    const int column = centred ? (width - static_cast<int>(piece.size())) / 2 : 0;
    lines.push_back({std::string(piece), column > 0 ? column : 0});
  };
  // An empty paragraph still takes a line, which keeps blank lines in the text.
  if (paragraph.empty()) {
    place({});
    return;
  }
  while (!paragraph.empty()) {
    if (paragraph.size() <= room) {
      place(paragraph);
      return;
    }
    // Break at the last space that leaves the line within the width.
    std::size_t cut = paragraph.rfind(' ', room);
    // `cut` ends this line and `resume` starts the next; the spaces between are dropped. At width
    // 5, "hello world" has its space at 5, giving "hello" and then "world".
    std::size_t resume = cut;
    // Without a usable space the line is cut at the full width, so the loop always moves forward.
    if (cut == std::string_view::npos || cut == 0) {
      cut = resume = room;
    } else {
      while (resume < paragraph.size() && paragraph[resume] == ' ') ++resume;
      while (cut > 0 && paragraph[cut - 1] == ' ') --cut;
    }
    place(paragraph.substr(0, cut));
    paragraph.remove_prefix(resume);
  }
}

}  // namespace

std::vector<StaticTextLine> layoutStaticText(std::string_view text, int width) {
  std::vector<StaticTextLine> lines;
  // Also guards the wrapping loop, which could not advance with no room.
  if (width <= 0) return lines;
  while (true) {
    const std::size_t end = text.find('\r');
    wrapParagraph(text.substr(0, end), width, lines);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
    if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
    // A break at the very end adds no line: "a\r" gives one line, "a\r\rb" three.
    if (text.empty()) break;
  }
  return lines;
}

StaticText::StaticText(const Rect& bounds, std::string_view initial)
    : View(bounds), text(initial, viewHeap()) {
  growMode |= GrowHiX;
}

void StaticText::draw() {
  const std::uint8_t color = static_cast<std::uint8_t>(getColor(1));
  const auto lines = layoutStaticText(text, size.x);
  DrawBuffer buffer(size.x);
  for (int y = 0; y < size.y; ++y) {
    buffer.moveChar(0, ' ', color, size.x);
    if (y < static_cast<int>(lines.size())) {
      const auto& line = lines[static_cast<std::size_t>(y)];
      buffer.moveStr(line.column, line.text, color);
    }
    writeLine(0, y, size.x, 1, buffer);
  }
}

Palette StaticText::getPalette() const {
  return Palette{"\x06"};
}

}  // namespace quorlane

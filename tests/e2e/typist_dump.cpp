// Writing and reading the typist's frames.
#include "tests/e2e/typist_dump.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace quorlane::testing {

// Stores a frame as one header line followed by two bytes a cell, and reads it back. Both
// functions must keep the same field order and row-by-row cell order.
bool writeTypistDump(const std::string& path, const ScreenBuffer& screen,
                     const CursorState& cursor) {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << screen.width() << ' ' << screen.height() << ' ' << cursor.x << ' ' << cursor.y << ' '
        << (cursor.visible ? 1 : 0) << '\n';
    for (int y = 0; y < screen.height(); ++y)
      for (const Cell& cell : screen.row(y))
        out.put(static_cast<char>(cell.ch)).put(static_cast<char>(cell.attr));
    // Flushing here brings out a write error still hidden in the buffer, before the rename
    // replaces the last good frame. The block then closes the file.
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::optional<TypistFrame> readTypistDump(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string header;
  if (!std::getline(in, header)) return std::nullopt;
  std::istringstream fields(header);
  TypistFrame frame;
  int x = 0, y = 0, visible = 0;
  // Sizes are checked before resize, where a negative product would turn into a huge count.
  if (!(fields >> frame.width >> frame.height >> x >> y >> visible) || frame.width <= 0 ||
      frame.height <= 0)
    return std::nullopt;
  frame.cursor =
      CursorState{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), visible != 0};
  // An 80 by 25 frame has 2000 cells, so 4000 bytes must follow the header; fewer give no frame.
  frame.cells.resize(static_cast<std::size_t>(frame.width * frame.height));
  for (Cell& cell : frame.cells) {
    char bytes[2];
    if (!in.read(bytes, 2)) return std::nullopt;
    cell = Cell{static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1])};
  }
  return frame;
}

}  // namespace quorlane::testing

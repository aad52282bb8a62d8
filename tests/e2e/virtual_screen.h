// A terminal emulator in memory (libvterm) that the end-to-end tests feed with what a program
// wrote to its pseudo-terminal, and then read back: characters and colours of each cell, the
// cursor, and the modes the program switched on (alternate screen, mouse reporting).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace quorlane::testing {

// A colour as the emulator holds it: the terminal's default, an entry of its palette, or RGB.
struct ScreenColor {
  bool isDefault = false;  // the terminal's default foreground or background
  int index = -1;          // palette entry (0 to 255), or -1 for a direct RGB colour
  std::uint8_t red = 0;    // the colour as RGB, for palette entries too: red,
  std::uint8_t green = 0;  // green
  std::uint8_t blue = 0;   // and blue
};

struct ScreenCell {
  char32_t ch = U' ';    // the character shown (a space for an empty cell)
  ScreenColor fg;        // foreground
  ScreenColor bg;        // background
  bool bold = false;     // drawn bold
  bool reverse = false;  // drawn with foreground and background swapped
};

// A rectangle of cells: columns left to right and rows top to bottom, right and bottom exclusive.
struct CellArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Appends the UTF-8 form of `ch`.
void appendUtf8(std::string& out, char32_t ch);

// The mouse reporting the program asked for.
enum class MouseMode { Off, Click, Drag, Move };

// The cursor's shape.
enum class CursorLook { Block, Underline, Bar };

class VirtualScreen {
 public:
  // `alternateScreen`: whether it has one to switch to (GNU screen by default has none).
  VirtualScreen(int columns, int rows, bool alternateScreen = true);
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  // Takes bytes that the program wrote, cut anywhere (a character cut in two is held back until
  // its rest comes: the emulator would show each part as a character of its own).
  void feed(std::string_view bytes);
  void resize(int columns, int rows);
  // The bytes the emulator itself answers (replies to queries), to be sent to the program;
  // taking them empties the store.
  std::string takeReplies();
  // Where the program wrote or erased cells since the last call, changed or not: for each batch
  // of bytes fed, the rectangle round every cell it touched. Taking them empties the store.
  std::vector<CellArea> takeWrittenAreas();

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  ScreenCell cell(int x, int y) const;
  // Row y as UTF-8, trailing blanks cut.
  std::string rowText(int y) const;
  int cursorX() const;
  int cursorY() const;
  // Whether what is written next comes in the terminal's own colours, neither bold nor
  // reversed.
  bool penIsPlain() const;

  bool alternateScreen() const { return alternateScreen_; }
  bool cursorVisible() const { return cursorVisible_; }
  CursorLook cursorLook() const { return cursorLook_; }
  MouseMode mouseMode() const { return mouseMode_; }

 private:
  friend struct VirtualScreenEvents;  // the emulator's callbacks

  VTerm* vterm_;
  VTermScreen* screen_;
  int columns_;
  int rows_;
  std::string replies_;            // what the emulator answered, not yet sent
  std::string heldBack_;           // the start of a UTF-8 character whose rest has not come
  std::vector<CellArea> written_;  // the areas written, not yet taken
  bool alternateScreen_ = false;
  bool cursorVisible_ = true;
  CursorLook cursorLook_ = CursorLook::Block;
  MouseMode mouseMode_ = MouseMode::Off;
};

}  // namespace quorlane::testing

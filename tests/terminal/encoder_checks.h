// What the screen encoder's tests share: the colour profiles, the check that the model terminal
// shows a frame exactly, and one frame's bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "system/cp866.h"
#include "terminal/screen_encoder.h"
#include "terminal_model.h"

namespace quorlane::testing {

// A terminal of 256 colours drawn with the ANSI ones, or of 8.
inline TerminalProfile colorProfile(bool bright = true) {
  TerminalProfile profile;
  profile.colors = bright ? 256 : 8;
  profile.brightColors = bright;
  return profile;
}

// The same with the given insert, delete, scroll and erase sequences.
inline TerminalProfile withEditing(const EditingCapabilities& editing, bool bright = true) {
  TerminalProfile profile = colorProfile(bright);
  profile.editing = editing;
  return profile;
}

// The PC attribute the model's SGR state shows, read back through the ANSI colour order; bold
// with a normal colour counts as the bright one, as on an 8-colour terminal; -1 for the
// terminal's default colours, or any other form, which the profiles here never give.
inline int attributeShown(const Rendition& sgr) {
  static constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  if (sgr.foreground.form() != SgrColor::Form::Ansi ||
      sgr.background.form() != SgrColor::Form::Ansi)
    return -1;
  const auto pc = [](const SgrColor& color) {
    return kPcOfAnsi[color.index() & 7] | (color.index() & 8);
  };
  return (pc(sgr.background) << 4) | pc(sgr.foreground) |
         ((sgr.flags & Rendition::kBold) != 0 ? 8 : 0);
}

// Checks that the model shows `frame` cell by cell (glyph and colour) and the cursor as asked.
inline void expectShows(const TerminalModel& model, const ScreenBuffer& frame,
                        const CursorState& cursor, bool brightBackgrounds = true) {
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const Cell cell = frame.at(x, y);
      const int expectedAttr = brightBackgrounds ? cell.attr : cell.attr & 0x7F;
      ASSERT_EQ(model.at(x, y).glyph, kCp866Glyphs[cell.ch]) << "glyph at " << x << "," << y;
      ASSERT_EQ(attributeShown(model.at(x, y).sgr), expectedAttr)
          << "attribute at " << x << "," << y;
    }
  EXPECT_EQ(model.cursorVisible(), cursor.visible);
  if (cursor.visible) {
    EXPECT_EQ(model.cursorX(), cursor.x);
    EXPECT_EQ(model.cursorY(), cursor.y);
    EXPECT_EQ(model.cursorShape(), cursor.shape == CursorShape::Block ? 2 : 4);
  }
}

inline std::string encodeFrame(ScreenEncoder& encoder, const ScreenBuffer& frame,
                               const CursorState& cursor) {
  std::string out;
  encoder.encode(frame, cursor, out);
  return out;
}

}  // namespace quorlane::testing

// The demo program in a pseudo-terminal, with the byte sequences an xterm sends for the keys and
// mouse actions the tests use, and readers of the windows it shows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/rect.h"
#include "tests/e2e/demo_layout.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/screen_reading.h"
#include "tests/e2e/xterm_input.h"

namespace quorlane::testing {

// Keys as xterm sends them, once the demo has switched on its modes.
inline const std::string kSendF3 = xtermKey("F3");
inline const std::string kSendF5 = xtermKey("F5");
inline const std::string kSendF6 = xtermKey("F6");
inline const std::string kSendF9 = xtermKey("F9");
inline const std::string kSendAltF4 = xtermKey("Alt-F4");
inline const std::string kSendAltW = xtermKey("Alt-w");
inline const std::string kSendAltX = xtermKey("Alt-x");
inline const std::string kSendEnter = xtermKey("Enter");
inline const std::string kSendEsc = xtermKey("Esc");

// The screen bounds of a rectangle in the desktop's coordinates (the desktop starts on row 1).
Rect desktopToScreen(Rect bounds);

// The lines a frame is drawn with: double for the active window, single otherwise.
enum class FrameLine { Double, Single };

// True when a window frame of that line runs round `bounds` (screen coordinates): its corners
// (the resize corner aside), its sides and its bottom line, all in attribute `attr`.
bool showsFrame(const VirtualScreen& screen, Rect bounds, FrameLine line, int attr);
// True when every cell of `bounds` (screen coordinates) shows the desktop's background.
bool showsDesktop(const VirtualScreen& screen, Rect bounds);

class DemoSession {
 public:
  // Starts the demo; `ready()` tells whether its first screen (menu bar and status line) came.
  DemoSession();

  bool ready() const { return ready_; }
  PtySession& pty() { return *pty_; }
  VirtualScreen& screen() { return pty_->screen(); }

  // Sends bytes, then waits until `shown` holds; false when it did not in time.
  bool sendAndWait(std::string_view bytes, const std::function<bool()>& shown);
  // Opens a window with F3 and waits for its frame, active at the place of the `index`-th
  // window opened.
  bool openWindow(int index);

 private:
  std::unique_ptr<PtySession> pty_;
  bool ready_ = false;
};

// The active window's frame attribute and the one of the frame while it is dragged, in the blue
// window palette; the attribute of an inactive window's frame.
inline constexpr int kActiveFrameAttr = 0x1F;
inline constexpr int kDraggedFrameAttr = 0x1A;
inline constexpr int kInactiveFrameAttr = 0x17;
// The desktop's pattern (light shade) and colour.
inline constexpr char32_t kDesktopGlyph = U'\u2591';
inline constexpr int kDesktopAttr = 0x71;

}  // namespace quorlane::testing

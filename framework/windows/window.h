// A window: a group with a frame, a title and a number, that can be moved, resized, zoomed and
// closed as its flags allow. Selecting it makes it the active window and enables the window
// commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/group.h"
#include "framework/core/heap_containers.h"
#include "framework/windows/standard_palettes.h"

namespace quorlane {

class Frame;

// Window flags.
inline constexpr std::uint8_t WindowMove = 0x01;   // may be moved
inline constexpr std::uint8_t WindowGrow = 0x02;   // may be resized
inline constexpr std::uint8_t WindowClose = 0x04;  // has a close icon and takes CmdClose
inline constexpr std::uint8_t WindowZoom = 0x08;   // has a zoom icon and takes CmdZoom

// The smallest window the framework allows.
inline constexpr Point kMinWindowSize{16, 6};

class Window : public Group {
 public:
  // `number` 1 to 9 is shown in the frame and selects the window with Alt+digit; 0 shows none.
  Window(const Rect& bounds, std::string_view title, int number);

  // The title the frame shows (the frame cuts it to fit); `maxLength` is the room there.
  virtual std::string windowTitle(int maxLength) const;
  // Closes the window when it agrees (valid with CmdClose): a modal one ends its loop with
  // CmdCancel, any other is removed and destroyed. The window may be gone on return.
  virtual void close();
  // Enlarges the window to its largest size, or back to the bounds it had before.
  virtual void zoom();
  // True when the window has its largest size.
  bool zoomed() const;
  // Moves or resizes by mouse (event: a press) or keys (event: anything else) within the owner.
  void dragWindow(Event& event, std::uint8_t mode);

  // Minimum 16 by 6, maximum the owner's size.
  void sizeLimits(Point& min, Point& max) const override;
  void handleEvent(Event& event) override;
  void setState(std::uint16_t bits, bool enable) override;
  Palette getPalette() const override;
  // False when the frame could not be made.
  bool valid(std::uint16_t command) override;

  Frame* frame = nullptr;  // the frame, a subview at the back; null when it was not made
  HeapString title;        // shown centred in the frame's top line
  int number = 0;          // 1 to 9, or 0 for none
  std::uint8_t flags = WindowMove | WindowGrow | WindowClose | WindowZoom;  // Window* bits
  Rect zoomRect;                             // the bounds to go back to when zoomed
  WindowColors colors = WindowColors::Blue;  // which window palette it uses

 private:
  // The largest size, but never below the smallest (an owner smaller than the smallest window).
  Point zoomedSize() const;
};

}  // namespace quorlane

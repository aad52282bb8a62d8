// A push button: two rows, the face with its centred title and a shadow beside and below it.
// Pressed by the mouse, by Space while focused, by its hot letter, or by Enter when it is the
// default; it then sends its command, as a command event or, with ButtonBroadcast, as a
// broadcast to its owner carrying the button.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/core/heap_containers.h"
#include "framework/core/view.h"

namespace quorlane {

// Button flags.
inline constexpr std::uint8_t ButtonNormal = 0x00;
inline constexpr std::uint8_t ButtonDefault = 0x01;    // pressed by Enter in the dialog
inline constexpr std::uint8_t ButtonLeftJust = 0x02;   // title at the left of the face
inline constexpr std::uint8_t ButtonBroadcast = 0x04;  // sends a broadcast, not a command

// The cells of a button's shadow.
inline constexpr std::uint8_t kButtonShadowRight = 0xDC;   // lower half block
inline constexpr std::uint8_t kButtonShadowBottom = 0xDF;  // upper half block

class Button : public View {
 public:
  Button(const Rect& bounds, std::string_view title, std::uint16_t command, std::uint8_t flags);

  // Sends the command.
  virtual void press();
  // Draws the face, pressed in (`down`) or standing out.
  void drawState(bool down);

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(std::uint16_t bits, bool enable) override;
  // 1 normal, 2 default, 3 focused, 4 disabled text; 5-7 their hot letters; 8 shadow.
  Palette getPalette() const override;

  HeapString title;       // with its hot letter between tildes
  std::uint16_t command;  // sent when pressed
  std::uint8_t flags;     // Button* bits
  bool amDefault;         // answers Enter now (the default, or a focused button)

 private:
  // Takes the default role (or gives it back to the dialog's default button).
  void grabDefault(bool grab);
};

}  // namespace quorlane

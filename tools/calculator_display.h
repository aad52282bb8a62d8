// The calculator itself: the number being typed or the last result, the pending operation and
// its first operand. It takes every key that reaches its dialog and every button press, works
// out the results, and shows the number right-aligned one column in from its right edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/core/event.h"
#include "framework/core/heap_containers.h"
#include "framework/core/palette.h"
#include "framework/core/rect.h"
#include "framework/core/view.h"

namespace quorlane {

// What the display shows, and so what the next key does.
enum CalcEntryState : std::uint8_t {
  CalcShowingResult = 0,  // a result or the first 0: the next digit starts a new number
  CalcEntering = 1,       // a number is being typed
  CalcError = 2,          // "Error" is shown: only the clear key works
};

class CalculatorDisplay : public View {
 public:
  static constexpr std::size_t kNumberRoom = 15;           // the most characters `numberText` holds
  static constexpr std::string_view kErrorText = "Error";  // shown after a failed operation

  // True for the keys that are operators, and so may be pending: + - * / = % and Enter (13).
  static bool isOperatorKey(std::uint8_t key);

  // A selectable view that takes keys and broadcasts, showing 0 with no operation pending.
  explicit CalculatorDisplay(const Rect& bounds);

  // A key (also each character of a paste) or a button's broadcast goes to `calcKey` and is
  // used up: Esc and Enter act on the number and never reach the dialog.
  void handleEvent(Event& event) override;
  void draw() override;
  // The dialog's input-line text colour.
  Palette getPalette() const override;

  // Acts on one key character (digits, point, delete, sign, operators, clear; Latin letters
  // in either case) and redraws, whatever the key did.
  void calcKey(std::uint8_t key);
  // Shows `value` rounded to 10 places and to at most 11 significant digits, without trailing
  // zeros; "Error" when more than 15 digits stand before the point.
  void setDisplay(double value);
  // Shows "Error" until the clear key.
  void showError();
  // Back to 0 with no operation pending; the operand is kept, as nothing reads it before the
  // next operator key sets it.
  void clearCalculator();

  std::uint8_t entryState = CalcShowingResult;  // a CalcEntryState
  HeapString numberText{viewHeap()};            // digits and at most one point, or "Error"
  char signChar = ' ';                          // ' ' positive, '-' negative
  std::uint8_t pendingOp = '=';                 // + - * / wait for a second operand; = % Enter not
  double operand = 0;                           // the first operand of `pendingOp`

 private:
  // After a result, the first digit, point or delete starts a fresh 0.
  void startEntry();
  // An operator key: works out the pending operation on the number just typed, then makes
  // `key` pending with the shown value as its operand.
  void applyOperator(std::uint8_t key);
  // `numberText` read as a decimal number, with the sign; 0 for "Error".
  double displayValue() const;
};

}  // namespace quorlane

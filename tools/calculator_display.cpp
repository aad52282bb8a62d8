#include "tools/calculator_display.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "framework/controls/button.h"
#include "framework/core/draw_buffer.h"
#include "tools/tools_commands.h"

namespace quorlane {

namespace {

using namespace std::string_view_literals;

// Entry 19 of the dialog: the text of its input lines.
constexpr std::string_view kDisplayPalette = "\x13"sv;

constexpr std::uint8_t kBackspaceKey = 8;
constexpr std::uint8_t kEscKey = 27;
constexpr std::uint8_t kEnterKey = 13;
constexpr std::uint8_t kSignKey = 0xF1;  // ё, the sign button's caption

constexpr int kSignificantDigits = 11;
constexpr int kDecimals = 10;
// The fixed-point text without its sign holds at most 15 digits before the point.
constexpr std::size_t kLongestFixedText = 15 + 1 + kDecimals;

// `value` as fixed-point text with exactly 10 digits after the point, no exponent, rounded to
// 10 places and to no more than 11 significant digits; positions before the point beyond those
// digits are 0. A negative value, also one that rounds to zero, starts with "-".
std::string fixedPointText(double value) {
  char buffer[64];
  // d.dddddddddde±x: the 11 significant digits, and the magnitude they round to.
  const auto scientific = std::to_chars(buffer, buffer + sizeof buffer, value,
                                        std::chars_format::scientific, kSignificantDigits - 1);
  std::string_view text(buffer, static_cast<std::size_t>(scientific.ptr - buffer));
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t mark = text.find('e');
  int exponent = 0;
  for (char ch : text.substr(mark + 2)) exponent = exponent * 10 + (ch - '0');
  if (text[mark + 1] == '-') {
    // Below 1 the ten places give at most ten significant digits: plain rounding to 10 places.
    const auto fixed =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, kDecimals);
    return std::string(buffer, fixed.ptr);
  }
  std::string digits;
  digits.push_back(text[0]);
  digits.append(text.substr(2, mark - 2));
  const auto digit = [&](int i) { return i < kSignificantDigits ? digits[i] : '0'; };
  std::string out = negative ? "-" : "";
  const int whole = exponent + 1;
  for (int i = 0; i < whole; ++i) out.push_back(digit(i));
  out.push_back('.');
  for (int i = whole; i < whole + kDecimals; ++i) out.push_back(digit(i));
  return out;
}

}  // namespace

bool CalculatorDisplay::isOperatorKey(std::uint8_t key) {
  return key == '+' || key == '-' || key == '*' || key == '/' || key == '=' || key == '%' ||
         key == kEnterKey;
}

CalculatorDisplay::CalculatorDisplay(const Rect& bounds) : View(bounds) {
  options |= OptionSelectable;
  eventMask = EvKeyDown | EvBroadcast;
  clearCalculator();
}

void CalculatorDisplay::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == EvKeyDown) {
    // A paste is what its characters typed one by one would be.
    if (event.keyDown.keyCode == 0 && !event.keyDown.text.empty()) {
      for (char ch : event.keyDown.text) calcKey(static_cast<std::uint8_t>(ch));
    } else {
      calcKey(event.keyDown.charCode());
    }
    clearEvent(event);
  } else if (event.what == EvBroadcast && event.message.command == CmdCalculatorKey) {
    const auto* button = static_cast<const Button*>(event.message.info);
    if (button != nullptr && !button->title.empty())
      calcKey(static_cast<std::uint8_t>(button->title.front()));
    clearEvent(event);
  }
}

void CalculatorDisplay::draw() {
  const std::uint8_t color = mapColor(1);
  DrawBuffer line(size.x);
  line.moveChar(0, ' ', color, size.x);
  const int signColumn = size.x - static_cast<int>(numberText.size()) - 2;
  line.moveChar(signColumn, static_cast<std::uint8_t>(signChar), color, 1);
  line.moveStr(signColumn + 1, numberText, color);
  writeLine(0, 0, size.x, 1, line);
}

Palette CalculatorDisplay::getPalette() const {
  return Palette{kDisplayPalette};
}

void CalculatorDisplay::calcKey(std::uint8_t key) {
  if (key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 'a' + 'A');
  if (entryState == CalcError && key != 'C') key = ' ';
  if (key >= '0' && key <= '9') {
    startEntry();
    if (numberText == "0") numberText.clear();
    if (numberText.size() < kNumberRoom) numberText.push_back(static_cast<char>(key));
  } else if (key == '.') {
    startEntry();
    if (numberText.find('.') == HeapString::npos && numberText.size() < kNumberRoom)
      numberText.push_back('.');
  } else if (key == kBackspaceKey || key == kEscKey) {
    startEntry();
    if (numberText.size() <= 1)
      numberText = "0";
    else
      numberText.pop_back();
  } else if (key == '_' || key == kSignKey) {
    signChar = signChar == '-' ? ' ' : '-';
  } else if (isOperatorKey(key)) {
    applyOperator(key);
  } else if (key == 'C') {
    clearCalculator();
  }
  drawView();
}

void CalculatorDisplay::startEntry() {
  if (entryState != CalcShowingResult) return;
  entryState = CalcEntering;
  numberText = "0";
  signChar = ' ';
}

void CalculatorDisplay::applyOperator(std::uint8_t key) {
  if (entryState == CalcEntering) {
    entryState = CalcShowingResult;
    double r = displayValue();
    if (key == '%') {
      if (pendingOp == '+' || pendingOp == '-')
        r = operand * r / 100;
      else if (pendingOp == '*' || pendingOp == '/')
        r = r / 100;
    }
    switch (pendingOp) {
      case '+':
        setDisplay(operand + r);
        break;
      case '-':
        setDisplay(operand - r);
        break;
      case '*':
        setDisplay(operand * r);
        break;
      case '/':
        if (r == 0)
          showError();
        else
          setDisplay(operand / r);
        break;
      default:
        break;  // =, % and Enter leave the typed number shown
    }
  }
  pendingOp = key;
  // The shown, possibly shortened, value: the next operation works on what the user sees.
  operand = displayValue();
}

double CalculatorDisplay::displayValue() const {
  double value = 0;
  const auto read = std::from_chars(numberText.data(), numberText.data() + numberText.size(), value,
                                    std::chars_format::fixed);
  if (read.ec != std::errc{}) value = 0;
  return signChar == '-' ? -value : value;
}

void CalculatorDisplay::setDisplay(double value) {
  // Operands read back from 15 characters keep results far inside the range; this only guards.
  if (!std::isfinite(value)) {
    showError();
    return;
  }
  if (value == 0) value = 0;  // an exact zero is shown unsigned, whichever zero the sum made
  std::string text = fixedPointText(value);
  signChar = ' ';
  if (text.front() == '-') {
    text.erase(0, 1);
    signChar = '-';
  }
  if (text.size() > kLongestFixedText) {
    showError();
    return;
  }
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  numberText.assign(text, 0, kNumberRoom);
}

void CalculatorDisplay::showError() {
  entryState = CalcError;
  numberText = kErrorText;
  signChar = ' ';
}

void CalculatorDisplay::clearCalculator() {
  entryState = CalcShowingResult;
  numberText = "0";
  signChar = ' ';
  pendingOp = '=';
}

}  // namespace quorlane

// Expansion of the plain terminfo parameter strings.
#include "terminal/terminfo_string.h"

#include <charconv>

namespace quorlane {

namespace {

// Sixteen characters hold any 32-bit int, sign included (at most 11), so to_chars cannot run out
// of room and its end pointer gives the length.
std::size_t decimalSize(int value) {
  char digits[16];
  return static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr -
                                  digits);
}

// The end of a padding delay "$<5>", "$<2*/>" that starts at `at`, or `at` when none does.
std::size_t paddingEnd(std::string_view text, std::size_t at) {
  if (text.substr(at, 2) != "$<") return at;
  const std::size_t close = text.find('>', at + 2);
  // An unclosed "$<", or one holding other characters, is no delay, and parse then keeps it as
  // literal bytes.
  if (close == std::string_view::npos) return at;
  for (std::size_t i = at + 2; i < close; ++i) {
    const char c = text[i];
    if ((c < '0' || c > '9') && c != '.' && c != '*' && c != '/') return at;
  }
  return close + 1;
}

}  // namespace

// One pass that builds the pieces in output order. Any form it cannot expand discards them all, so
// a capability is never half kept.
TerminfoString TerminfoString::parse(std::string_view text) {
  TerminfoString result;
  std::vector<Piece>& pieces = result.pieces_;
  int offset = 0;
  int pushed = 0;  // the parameter pushed by %p and not printed yet
  bool printed[3] = {false, false, false};
  auto literal = [&pieces](char c) {
    // Neighbouring literals share one piece, even across a dropped delay; dropsDefaultCount relies
    // on this when it counts three pieces.
    if (pieces.empty() || pieces.back().parameter != 0) pieces.push_back({{}, 0, 0});
    pieces.back().text.push_back(c);
  };
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t end = paddingEnd(text, at); end != at) {
      at = end;
      continue;
    }
    if (text[at] != '%') {
      literal(text[at++]);
      continue;
    }
    if (at + 1 >= text.size()) return {};
    const char op = text[at + 1];
    at += 2;
    if (op == '%') {
      literal('%');
    } else if (op == 'i') {
      // Each %d takes the offset in force when it is reached: `ESC [ %i %p1 %d ; %p2 %d r` stores
      // 1 with both parameters, so append with 0 and 4 writes `ESC [ 1 ; 5 r`.
      offset = 1;
    } else if (op == 'p' && at < text.size() && (text[at] == '1' || text[at] == '2') &&
               pushed == 0) {
      pushed = text[at++] - '0';
    } else if (op == 'd' && pushed != 0 && !printed[pushed]) {
      pieces.push_back({{}, pushed, offset});
      printed[pushed] = true;
      pushed = 0;
    } else {
      return {};  // arithmetic, conditions, characters and the like
    }
  }
  // A parameter pushed but never printed is refused as well.
  if (pushed != 0) return {};
  return result;
}

void TerminfoString::append(std::string& out, int first, int second) const {
  for (const Piece& piece : pieces_) {
    if (piece.parameter == 0) {
      out += piece.text;
      continue;
    }
    char digits[16];
    const int value = (piece.parameter == 1 ? first : second) + piece.offset;
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  }
}

std::size_t TerminfoString::size(int first, int second) const {
  std::size_t total = 0;
  for (const Piece& piece : pieces_)
    total += piece.parameter == 0
                 ? piece.text.size()
                 : decimalSize((piece.parameter == 1 ? first : second) + piece.offset);
  return total;
}

// `ESC [ %p1 %d P` parses to "ESC [", parameter 1 and "P", so a count of 1 can go out as `ESC [
// P`. An offset rules this out, since the number printed would then be 2.
bool TerminfoString::dropsDefaultCount(int count) const {
  if (count != 1 || pieces_.size() != 3) return false;
  const Piece& head = pieces_[0];
  const Piece& final = pieces_[2];
  return head.parameter == 0 && head.text.ends_with("\x1b[") && pieces_[1].parameter == 1 &&
         pieces_[1].offset == 0 && final.parameter == 0 && final.text.size() == 1 &&
         final.text[0] >= '@' && final.text[0] <= '~';
}

void TerminfoString::appendCount(std::string& out, int count) const {
  if (!dropsDefaultCount(count)) {
    append(out, count);
    return;
  }
  out += pieces_[0].text;
  out += pieces_[2].text;
}

// Must follow the same choice as appendCount, or the size would differ from the bytes sent; the 1
// is the single final byte.
std::size_t TerminfoString::countSize(int count) const {
  return dropsDefaultCount(count) ? pieces_[0].text.size() + 1 : size(count);
}

}  // namespace quorlane

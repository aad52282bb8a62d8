// A terminfo string capability with up to two numeric parameters, kept in a form the screen
// encoder expands without the terminfo library: literal bytes and decimal parameters. Only the
// plain forms that the entries of the ANSI terminals use are taken (%p1 and %p2 each printed once
// with %d, %i, %%, and padding, which a terminal emulator does not need); a capability written
// any other way counts as missing, and the encoder then does without it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorlane {

class TerminfoString {
 public:
  // A missing capability.
  TerminfoString() = default;
  // The capability as tigetstr gives it (escapes already turned into bytes); missing when `text`
  // is empty or uses a form outside the plain ones.
  static TerminfoString parse(std::string_view text);

  bool present() const { return !pieces_.empty(); }
  // The capability with its parameters (unused ones are ignored), appended to `out`; nothing
  // when it is missing.
  void append(std::string& out, int first = 0, int second = 0) const;
  // The number of bytes `append` gives.
  std::size_t size(int first = 0, int second = 0) const;
  // For a count capability (insert, delete, scroll n): the count appended; a count of 1 is left
  // out of a sequence of the form CSI n F, where it is the default of every such sequence.
  void appendCount(std::string& out, int count) const;
  std::size_t countSize(int count) const;

 private:
  struct Piece {
    std::string text;  // literal bytes, when `parameter` is 0
    int parameter;     // 1 or 2: the parameter printed here in decimal; 0 for literal bytes
    int offset;        // added to the parameter (1 after %i)
  };
  // The count left out: CSI, the count, one final byte.
  bool dropsDefaultCount(int count) const;

  std::vector<Piece> pieces_;
};

}  // namespace quorlane

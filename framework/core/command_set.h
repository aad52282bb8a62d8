// A set of commands, as the enabled and disabled commands are kept: commands 0 to 255 are
// members or not; those from 256 up belong to every set, so they can never be disabled.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace quorlane {

class CommandSet {
 public:
  CommandSet() = default;
  CommandSet(std::initializer_list<std::uint16_t> commands) {
    for (auto c : commands) add(c);
  }

  // True for a member; always true from 256 up.
  bool has(std::uint16_t command) const { return command > 255 || bits_.test(command); }
  void add(std::uint16_t command) {
    if (command <= 255) bits_.set(command);
  }
  void remove(std::uint16_t command) {
    if (command <= 255) bits_.reset(command);
  }
  void add(const CommandSet& other) { bits_ |= other.bits_; }
  void remove(const CommandSet& other) { bits_ &= ~other.bits_; }
  // True when no command from 0 to 255 is a member.
  bool empty() const { return bits_.none(); }
  // Every command from 0 to 255.
  static CommandSet all() {
    CommandSet s;
    s.bits_.set();
    return s;
  }

  friend bool operator==(const CommandSet&, const CommandSet&) = default;

 private:
  std::bitset<256> bits_;  // bit n: command n is a member
};

}  // namespace quorlane

// Colour palettes. A view names a colour by a small index (1 and up); its palette, and each
// owner's in turn, maps the index to an entry of the next palette out, and the application's
// palette gives the attribute. A view without a palette passes the index on unchanged.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorlane {

// The attribute drawn for an index that a palette does not hold: blinking white on red, so a
// wrong index shows at once.
inline constexpr std::uint8_t kErrorAttribute = 0xCF;

class Palette {
 public:
  constexpr Palette() = default;
  // The entries, first one for index 1 (no length byte in front).
  constexpr explicit Palette(std::string_view entries) : entries_(entries) {}

  constexpr bool empty() const { return entries_.empty(); }
  constexpr int size() const { return static_cast<int>(entries_.size()); }
  // True when index (1-based) names an entry.
  constexpr bool holds(int index) const { return index >= 1 && index <= size(); }
  // The entry for index (1-based); the caller checks `holds` first.
  constexpr std::uint8_t operator[](int index) const {
    return static_cast<std::uint8_t>(entries_[static_cast<std::size_t>(index - 1)]);
  }
  constexpr std::string_view entries() const { return entries_; }

 private:
  std::string_view entries_;  // entry i at entries_[i - 1]
};

}  // namespace quorlane

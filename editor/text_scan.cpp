#include "editor/text_scan.h"

#include <algorithm>
#include <cstring>

namespace quorlane {

namespace {

// The longest text the scans take.
constexpr std::size_t kTextMax = 255;

constexpr std::uint8_t foldCase(std::uint8_t b) {
  return b >= 'a' && b <= 'z' ? static_cast<std::uint8_t>(b - 32) : b;
}

}  // namespace

std::uint16_t scanExact(const char* run, std::uint16_t length, std::string_view text) {
  text = text.substr(0, std::min(text.size(), kTextMax));
  if (length == 0 || text.empty() || text.size() > length) return ScanNotFound;
  const char first = text.front();
  const std::size_t rest = text.size() - 1;
  // Every position that can still hold the whole text is a candidate, so an occurrence that
  // begins inside a failed partial match (the "ab" in "aab") is found.
  const char* candidate = run;
  const char* const last = run + (length - text.size());
  while (candidate <= last) {
    const auto* hit = static_cast<const char*>(
        std::memchr(candidate, first, static_cast<std::size_t>(last - candidate) + 1));
    if (hit == nullptr) break;
    if (std::memcmp(hit + 1, text.data() + 1, rest) == 0)
      return static_cast<std::uint16_t>(hit - run);
    candidate = hit + 1;
  }
  return ScanNotFound;
}

std::uint16_t scanIgnoreCase(const char* run, std::uint16_t length, std::string_view text) {
  text = text.substr(0, std::min(text.size(), kTextMax));
  if (text.empty()) return ScanNotFound;
  std::uint8_t folded[kTextMax];
  for (std::size_t i = 0; i < text.size(); ++i)
    folded[i] = foldCase(static_cast<std::uint8_t>(text[i]));
  if (length == 0 || text.size() > length) return ScanNotFound;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(run);
  const std::size_t lastStart = length - text.size();
  // The quick test ignores bit 5 of both bytes, which lets through every case of a letter (and
  // some pairs that are no letters); the folded comparison from the first byte decides.
  constexpr std::uint8_t kCaseBit = 0x20;
  const std::uint8_t quick = folded[0] | kCaseBit;
  for (std::size_t start = 0; start <= lastStart; ++start) {
    if ((bytes[start] | kCaseBit) != quick) continue;
    std::size_t i = 0;
    while (i < text.size() && foldCase(bytes[start + i]) == folded[i]) ++i;
    if (i == text.size()) return static_cast<std::uint16_t>(start);
  }
  return ScanNotFound;
}

}  // namespace quorlane

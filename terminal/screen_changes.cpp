// Finding and applying row shifts and line scrolls.
#include "terminal/screen_changes.h"

#include <algorithm>
#include <cstring>

namespace quorlane {

namespace {

// Fewer saved cells or rows than these do not pay for the sequences that move them.
constexpr int kMinSavedCells = 4;
constexpr int kMinSavedRows = 2;  // whole rows, for a scroll to be weighed

// A candidate run, with the cells it saves.
struct ShiftCandidate {
  RowShift shift;
  int saved = 0;
};

// Cells [start + count, ...) taken from `count` cells to their left.
ShiftCandidate rightShift(std::span<const Cell> shown, std::span<const Cell> next, int start,
                          int count) {
  const int width = static_cast<int>(next.size());
  ShiftCandidate candidate;
  int x = start + count;
  int lastSaved = -1;
  for (; x < width && next[x] == shown[x - count]; ++x)
    if (next[x] != shown[x]) ++candidate.saved, lastSaved = x;
  if (candidate.saved < kMinSavedCells) return {};
  // A run that reaches the row's end needs no deletion there; one that does not ends after the
  // last cell it saves, where deleting costs the least.
  const int end = x == width ? width : lastSaved + 1;
  candidate.shift = RowShift{start, end, count};
  return candidate;
}

// Cells [start, ...) taken from `count` cells to their right.
ShiftCandidate leftShift(std::span<const Cell> shown, std::span<const Cell> next, int start,
                         int count) {
  const int width = static_cast<int>(next.size());
  ShiftCandidate candidate;
  int x = start;
  int lastSaved = -1;
  for (; x + count < width && next[x] == shown[x + count]; ++x)
    if (next[x] != shown[x]) ++candidate.saved, lastSaved = x;
  if (candidate.saved < kMinSavedCells) return {};
  const int end = x + count == width ? width : lastSaved + 1 + count;
  candidate.shift = RowShift{start, end, -count};
  return candidate;
}

}  // namespace

std::optional<RowShift> findRowShift(std::span<const Cell> shown, std::span<const Cell> next) {
  const int width = static_cast<int>(std::min(shown.size(), next.size()));
  int start = 0;
  while (start < width && shown[start] == next[start]) ++start;
  ShiftCandidate best;
  for (int count = 1; count <= kMaxRowShift && start + count < width; ++count) {
    // A quick look at the run's first cell before following it.
    if (next[start + count] == shown[start]) {
      const ShiftCandidate right = rightShift(shown.first(width), next.first(width), start, count);
      if (right.saved > best.saved) best = right;
    }
    if (next[start] == shown[start + count]) {
      const ShiftCandidate left = leftShift(shown.first(width), next.first(width), start, count);
      if (left.saved > best.saved) best = left;
    }
  }
  if (best.saved == 0) return std::nullopt;
  return best.shift;
}

void applyRowShift(const RowShift& shift, std::span<Cell> row, std::span<std::uint8_t> opened) {
  std::fill(opened.begin(), opened.end(), std::uint8_t{0});
  const auto begin = row.begin() + shift.start;
  const auto end = row.begin() + shift.end;
  if (shift.count > 0) {
    std::shift_right(begin, end, shift.count);
    std::fill_n(opened.begin() + shift.start, shift.count, std::uint8_t{1});
  } else {
    std::shift_left(begin, end, -shift.count);
    std::fill_n(opened.begin() + shift.end + shift.count, -shift.count, std::uint8_t{1});
  }
}

bool sameRow(const ScreenBuffer& a, int y, const ScreenBuffer& b, int from) {
  // A cell is two bytes without padding, so a row compares as its bytes.
  static_assert(sizeof(Cell) == 2);
  return std::memcmp(a.row(y).data(), b.row(from).data(), a.row(y).size_bytes()) == 0;
}

std::optional<LineScroll> findLineScroll(const ScreenBuffer& shown, const ScreenBuffer& next) {
  const int height = next.height();
  const int width = next.width();
  // The cells of row y of `next` that differ from row `from` of `shown`.
  const auto differing = [&](int y, int from) {
    if (sameRow(next, y, shown, from)) return 0;
    int cells = 0;
    for (int x = 0; x < width; ++x) cells += next.at(x, y) == shown.at(x, from) ? 0 : 1;
    return cells;
  };
  std::optional<LineScroll> best;
  int bestSaved = 2 * width - 1;
  for (int lines = 1; lines <= kMaxLineScroll && lines < height; ++lines) {
    for (const int count : {lines, -lines}) {
      // The rows of `next` the scroll can bring, from the row `count` rows further.
      const int first = count > 0 ? 0 : lines;
      const int last = count > 0 ? height - lines : height;
      // Most candidates fail at the first cell of each row.
      int whole = 0;
      for (int y = first; y < last && whole < kMinSavedRows; ++y)
        whole += sameRow(next, y, shown, y + count) && !sameRow(next, y, shown, y);
      if (whole < kMinSavedRows) continue;
      // Each row gains the cells it would need written in place less those it needs once
      // scrolled; the band with the largest sum wins (Kadane).
      int sum = 0;
      int runStart = first;
      int bandSaved = 0;
      LineScroll band;
      for (int y = first; y < last; ++y) {
        if (sum <= 0) sum = 0, runStart = y;
        sum += differing(y, y) - differing(y, y + count);
        if (sum > bandSaved) {
          bandSaved = sum;
          // The band of the terminal: the rows brought and the ones they come from.
          band = count > 0 ? LineScroll{runStart, y + 1 + count, count}
                           : LineScroll{runStart + count, y + 1, count};
        }
      }
      // The rows the scroll opens are written whole, also the cells of them that were in place.
      const int opened = count > 0 ? band.bottom - lines : band.top;
      for (int y = opened; y < opened + lines && bandSaved > 0; ++y)
        bandSaved -= width - differing(y, y);
      if (bandSaved > bestSaved) {
        bestSaved = bandSaved;
        best = band;
      }
    }
  }
  return best;
}

void applyLineScroll(const LineScroll& scroll, ScreenBuffer& screen,
                     std::vector<std::uint8_t>& opened) {
  opened.assign(static_cast<std::size_t>(screen.height()), 0);
  const int lines = scroll.count > 0 ? scroll.count : -scroll.count;
  if (scroll.count > 0) {
    for (int y = scroll.top; y + lines < scroll.bottom; ++y)
      std::ranges::copy(screen.row(y + lines), screen.row(y).begin());
    for (int y = scroll.bottom - lines; y < scroll.bottom; ++y) opened[y] = 1;
  } else {
    for (int y = scroll.bottom - 1; y - lines >= scroll.top; --y)
      std::ranges::copy(screen.row(y - lines), screen.row(y).begin());
    for (int y = scroll.top; y < scroll.top + lines; ++y) opened[y] = 1;
  }
}

}  // namespace quorlane

// The program's history lists: the texts recently accepted in input lines, kept under a small
// number shared by every input line that names it, the most recent first and each text once.
// They are a part of the program state in force (system/program_state.h): a new state starts
// with every list empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorlane {

// The most texts one list keeps; adding one more drops the oldest.
inline constexpr int kHistoryCapacity = 32;

// Puts `text` at the front of list `id`, taking out an earlier copy of it. An empty text is
// not kept.
void historyAdd(std::uint8_t id, std::string_view text);
// How many texts list `id` holds.
int historyCount(std::uint8_t id);
// Text `index` of list `id`, 0 the most recent; empty when there is no such text.
std::string historyStr(std::uint8_t id, int index);
// Empties every list.
void historyClear();

}  // namespace quorlane

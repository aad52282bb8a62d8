#include "framework/controls/history_list.h"

#include <algorithm>
#include <map>
#include <vector>

#include "system/program_state.h"

namespace quorlane {

namespace {

// The lists, a part of the program state. They are kept on the C++ heap, not in the object heap:
// one list may hold 32 paths of up to 4095 bytes, more than the program's whole object heap, and
// texts the user accepted must not leave new windows refused for lack of memory.
struct HistoryLists : ProgramState::Part {
  std::map<std::uint8_t, std::vector<std::string>> byId;  // each list most recent first
};

std::map<std::uint8_t, std::vector<std::string>>& lists() {
  return ProgramState::current().part<HistoryLists>().byId;
}

}  // namespace

void historyAdd(std::uint8_t id, std::string_view text) {
  if (text.empty()) return;
  auto& list = lists()[id];
  const auto old = std::find(list.begin(), list.end(), text);
  if (old != list.end()) list.erase(old);
  list.insert(list.begin(), std::string(text));
  if (list.size() > static_cast<std::size_t>(kHistoryCapacity)) list.pop_back();
}

int historyCount(std::uint8_t id) {
  const auto it = lists().find(id);
  return it == lists().end() ? 0 : static_cast<int>(it->second.size());
}

std::string historyStr(std::uint8_t id, int index) {
  const auto it = lists().find(id);
  if (it == lists().end() || index < 0 || index >= static_cast<int>(it->second.size())) return {};
  return it->second[static_cast<std::size_t>(index)];
}

void historyClear() {
  lists().clear();
}

}  // namespace quorlane

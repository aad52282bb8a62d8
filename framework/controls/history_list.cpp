#include "framework/controls/history_list.h"

#include <algorithm>
#include <map>
#include <vector>

namespace quorlane {

namespace {

// The lists by number, each most recent first.
std::map<std::uint8_t, std::vector<std::string>>& lists() {
  static std::map<std::uint8_t, std::vector<std::string>> all;
  return all;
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

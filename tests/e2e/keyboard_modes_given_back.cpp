// Reading back whether the keyboard modes were given back.
#include "tests/e2e/keyboard_modes_given_back.h"

#include <string_view>

namespace quorlane::testing {
namespace {

constexpr std::string_view kModifyOtherKeysSet = "\x1b[>4;1m";
constexpr std::string_view kModifyOtherKeysReset = "\x1b[>4m";
constexpr std::string_view kProtocolPush = "\x1b[>";  // then the flags and 'u'
constexpr std::string_view kProtocolPop = "\x1b[<u";
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";

// Where the last push of the protocol's flags (`CSI > flags u`) starts; npos when none.
std::size_t lastPush(const std::string& out) {
  std::size_t last = std::string::npos;
  for (std::size_t at = out.find(kProtocolPush); at != std::string::npos;
       at = out.find(kProtocolPush, at + 1)) {
    std::size_t end = at + kProtocolPush.size();
    while (end < out.size() && out[end] >= '0' && out[end] <= '9') ++end;
    if (end > at + kProtocolPush.size() && end < out.size() && out[end] == 'u') last = at;
  }
  return last;
}

}  // namespace

std::string keyboardModesLeftOn(const std::string& out) {
  std::string wrong;
  const std::size_t set = out.rfind(kModifyOtherKeysSet);
  if (set != std::string::npos && out.find(kModifyOtherKeysReset, set) == std::string::npos)
    wrong += " modifyOtherKeys left set;";
  const std::size_t push = lastPush(out);
  if (push != std::string::npos) {
    const std::size_t pop = out.find(kProtocolPop, push);
    const std::size_t leave = out.find(kLeaveAlternateScreen, push);
    if (pop == std::string::npos)
      wrong += " the keyboard protocol left on;";
    else if (leave != std::string::npos && leave < pop)
      wrong += " the keyboard protocol popped after the alternate screen was left;";
  }
  return wrong;
}

}  // namespace quorlane::testing

// The probe inside tmux: keys typed by tmux's names arrive in the forms tmux sends (Home as
// CSI 1~, keypad Enter under the keypad mode, Alt as an Esc prefix), decoded right.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "terminal/input_event.h"
#include "terminal/key_codes.h"
#include "tests/e2e/probe_session.h"
#include "tests/e2e/tmux_session.h"

namespace quorlane::testing {
namespace {

// Types a table of keys into tmux by tmux's names and compares what the probe logs for each with
// the expected code and modifiers. The probe runs in an 80x25 tmux session and logs to a temporary
// file, which is read again at each check. The test waits for the first frame, then sends one key
// at a time and waits for one more log line before it sends the next.
struct TmuxKey {
  const char* name;        // tmux's name of the key
  std::uint16_t code;      // what must arrive
  std::uint8_t modifiers;  // and with which modifiers
};

// The modifiers are compared as well because keys can share a code: Home and S-Home both give
// kKeyHome and differ only in kModShift.
constexpr TmuxKey kKeys[] = {
    {"Up", kKeyUp, 0},
    {"Home", kKeyHome, 0},
    {"End", kKeyEnd, 0},
    {"PPage", kKeyPgUp, 0},
    {"NPage", kKeyPgDn, 0},
    {"DC", kKeyDel, 0},
    {"S-DC", kKeyShiftDel, kModShift},
    {"C-IC", kKeyCtrlIns, kModCtrl},
    {"C-DC", kKeyCtrlDel, kModCtrl},
    {"C-Left", kKeyCtrlLeft, kModCtrl},
    {"C-S-Right", kKeyCtrlRight, kModCtrl | kModShift},
    {"S-Home", kKeyHome, kModShift},
    {"S-Up", kKeyUp, kModShift},
    {"C-PPage", kKeyCtrlPgUp, kModCtrl},
    {"F1", keyF(1), 0},
    {"F5", keyF(5), 0},
    {"F10", keyF(10), 0},
    {"S-F6", keyShiftF(6), kModShift},
    {"C-F5", keyCtrlF(5), kModCtrl},
    {"M-F1", keyAltF(1), kModAlt},
    {"M-F3", keyAltF(3), kModAlt},
    {"BSpace", kKeyBackspace, 0},
    {"M-BSpace", kKeyAltBackspace, kModAlt},
    {"Tab", kKeyTab, 0},
    {"BTab", kKeyShiftTab, kModShift},
    {"Enter", kKeyEnter, 0},
    {"KPEnter", kKeyEnter, 0},
    {"Escape", kKeyEsc, 0},
    {"M-x", keyAlt('x'), kModAlt},
    {"M-1", 0x7800, kModAlt},
    {"C-s", keyCtrl('s'), kModCtrl},
    {"C-q", keyCtrl('q'), kModCtrl},
    {"C-z", keyCtrl('z'), kModCtrl},
};

std::vector<std::string> readLog(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Waits, in short steps, until the log has `count` lines.
bool waitForLines(const std::string& path, std::size_t count) {
  // Only the sleeps are counted: 3000 ms in steps of 5 make at most 600 looks at the log, and the
  // time for reading it comes on top.
  for (int waited = 0; waited < kDefaultWaitMs; waited += 5) {
    if (readLog(path).size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(ProbeTmuxTest, KeysArriveInTmuxForms) {
  char path[] = "/tmp/quorlane-tmux-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  ::close(fd);
  {
    TmuxSession tmux({ProbeSession::program(), "--log", path}, 80, 25);
    ASSERT_TRUE(tmux.started()) << "tmux did not start";
    bool shown = false;
    // The title in the top left corner shows that the probe is drawing and has seen tmux's size,
    // so no key is typed before that.
    for (int waited = 0; waited < kDefaultWaitMs && !shown; waited += 10) {
      shown = tmux.capture().rfind("probe 80x25", 0) == 0;
      if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(shown) << tmux.capture();
    std::size_t count = 0;
    for (const TmuxKey& key : kKeys) {
      ASSERT_TRUE(tmux.sendKeys({key.name})) << key.name;
      // Each key must add a line: the first waits for 1, the second for 2. The count runs over the
      // whole log, so a surplus event makes a later comparison fail.
      ASSERT_TRUE(waitForLines(path, ++count)) << key.name << ": nothing arrived";
      EXPECT_EQ(readLog(path).back(), keyLine(key.code, key.modifiers)) << key.name;
    }
    // No later key would expose a surplus event of the last one, so the log gets time to grow
    // before its size is compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(readLog(path).size(), count) << "events after the last key";
  }
  ::unlink(path);
}

}  // namespace
}  // namespace quorlane::testing

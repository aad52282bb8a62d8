// Fails a test, instead of letting it hang, when a loop of the program waits for input that the
// test never gives; then breaks the loop out so that the test can go on to its end.
#pragma once

#include <gtest/gtest.h>

#include "framework/core/commands.h"
#include "framework/core/group.h"
#include "framework/core/view.h"
#include "terminal/headless_terminal.h"
#include "terminal/key_codes.h"

namespace quorlane::testing {

class StarveGuard {
 public:
  // `root`: the view whose innermost modal loop is ended; `limit`: the idle turns in a row
  // without input that count as waiting in vain.
  StarveGuard(HeadlessTerminal& terminal, View& root, int limit)
      : terminal_(terminal), root_(root), limit_(limit) {}

  // Input came: the count starts again.
  void fed() { starved_ = 0; }
  // An idle turn with nothing to deliver. At the limit the test fails and the loop is broken
  // out: any button released, Esc pressed, and the innermost modal loop ended.
  void starved() {
    if (++starved_ < limit_) return;
    starved_ = 0;
    ADD_FAILURE() << "a loop waits for input that the test never gives";
    terminal_.pushMouse(InputKind::MouseRelease, 0, 0, 0);
    terminal_.pushKey(kKeyEsc);
    View* modal = &root_;
    for (View* v = &root_; v != nullptr;) {
      if (v->state & StateModal) modal = v;
      auto* group = dynamic_cast<Group*>(v);
      v = group != nullptr ? group->current : nullptr;
    }
    modal->endModal(CmdQuit);
  }

 private:
  HeadlessTerminal& terminal_;
  View& root_;
  const int limit_;
  int starved_ = 0;  // idle turns in a row with nothing to deliver
};

}  // namespace quorlane::testing

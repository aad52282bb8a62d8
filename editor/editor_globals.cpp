#include "editor/editor_globals.h"

#include <cassert>

namespace quorlane {

EditorGlobals::EditorGlobals() : previous_(active_) {
  active_ = this;
}

EditorGlobals::~EditorGlobals() {
  // Owners nest: the one made last goes first.
  assert(active_ == this);
  active_ = previous_;
}

EditorGlobals& editorGlobals() {
  assert(EditorGlobals::active() != nullptr && "no EditorGlobals in force");
  return *EditorGlobals::active();
}

}  // namespace quorlane

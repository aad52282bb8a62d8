/*
 * Keeps a list of owned subviews and passes events, drawing, state and data on to them. A new view
 * goes to the front of the list, so a backwards walk serves both for drawing and for the order of
 * the data record. execView makes a view current and modal and calls its execute, which for a
 * group handles events until endModal sets endState and the subviews accept the command. Events
 * are handed round on a copy of the list, since a handler may insert or remove views.
 */
#include "framework/core/group.h"

#include <algorithm>
#include <vector>

#include "framework/core/commands.h"

namespace quorlane {

Group::Group(const Rect& bounds) : View(bounds) {
  options |= OptionSelectable;
  eventMask = 0xFFFF;
}

Group::~Group() {
  destroyAll();
}

void Group::destroyAll() {
  const std::vector<View*> views(subviews_.begin(), subviews_.end());
  // The list is emptied and each owner cleared before its view is deleted, so a dying view finds
  // no group to leave.
  subviews_.clear();
  current = nullptr;
  for (View* view : views) {
    view->owner = nullptr;
    delete view;
  }
}

void Group::insert(View* view) {
  if (view == nullptr) return;
  if (view->options & OptionCenterX) view->origin.x = (size.x - view->size.x) / 2;
  if (view->options & OptionCenterY) view->origin.y = (size.y - view->size.y) / 2;
  // This group may itself be the owner: inserting a subview again moves it to the front and leaves
  // no duplicate.
  if (view->owner != nullptr) view->owner->remove(view);
  view->owner = this;
  // The list holds its views and no spare room, so the free figure of the heap is the same
  // whenever the same views are there.
  subviews_.reserve(subviews_.size() + 1);
  subviews_.insert(subviews_.begin(), view);
  view->updateExposed();
  if (!(view->state & StateVisible)) return;
  if ((view->options & OptionSelectable) &&
      (current == nullptr || (view->options & OptionTopSelect)))
    setCurrent(view);
  drawUnder(view->shadowedBounds());
}

void Group::remove(View* view) {
  const auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  const Rect area = view->shadowedBounds();
  const bool wasVisible = (view->state & StateVisible) != 0;
  if (current == view) setCurrent(nullptr);
  subviews_.erase(it);
  subviews_.shrink_to_fit();
  view->owner = nullptr;
  view->updateExposed();
  // Done after the erase, so the search cannot pick the leaving view again.
  if (current == nullptr) resetCurrent();
  if (wasVisible) drawUnder(area);
}

void Group::destroy(View* view) {
  if (view == nullptr) return;
  remove(view);
  delete view;
}

int Group::indexOf(const View* view) const {
  const auto it = std::find(subviews_.begin(), subviews_.end(), view);
  return it == subviews_.end() ? -1 : static_cast<int>(it - subviews_.begin());
}

View* Group::firstThat(const std::function<bool(View*)>& test) const {
  const auto it = std::find_if(subviews_.begin(), subviews_.end(), test);
  return it == subviews_.end() ? nullptr : *it;
}

void Group::forEach(const std::function<void(View*)>& action) const {
  const std::vector<View*> views(subviews_.begin(), subviews_.end());
  // A view that an earlier action took out is skipped; indexOf compares pointers only and does not
  // touch the view.
  for (View* view : views)
    if (indexOf(view) >= 0) action(view);
}

void Group::setCurrent(View* view) {
  if (current == view) return;
  View* old = current;
  // Set before the state changes, so that code they call already sees the new current view. The
  // focus moves along only when this group has it.
  current = view;
  if (old != nullptr) {
    if (state & StateFocused) old->setState(StateFocused, false);
    old->setState(StateSelected, false);
  }
  if (view != nullptr) {
    view->setState(StateSelected, true);
    if (state & StateFocused) view->setState(StateFocused, true);
  }
}

void Group::selectNext(bool forwards) {
  const int count = static_cast<int>(subviews_.size());
  if (count == 0) return;
  // With none current, the first step lands on the back view going forwards (count - 1) and on the
  // front view going backwards (0).
  const int start = current != nullptr ? indexOf(current) : (forwards ? count : -1);
  // Of three views with the front one current, the first forward step gives -1, which wraps to 2,
  // the back view.
  for (int step = 1; step <= count; ++step) {
    // Forwards is towards the front of the list, where the later inserted views are.
    const int i = ((forwards ? start - step : start + step) % count + count) % count;
    View* candidate = subviews_[static_cast<std::size_t>(i)];
    if (candidate == current) return;
    if ((candidate->state & StateVisible) && (candidate->options & OptionSelectable) &&
        !(candidate->state & StateDisabled)) {
      candidate->select();
      return;
    }
  }
}

void Group::resetCurrent() {
  setCurrent(firstThat([](View* v) {
    return (v->state & StateVisible) && (v->options & OptionSelectable) &&
           !(v->state & StateDisabled);
  }));
}

std::uint16_t Group::execView(View* view) {
  // A view that the full object heap refused is null and counts as cancelled.
  if (view == nullptr) return CmdCancel;
  View* savedCurrent = current;
  const bool inserted = view->owner != this;
  if (inserted) insert(view);
  setCurrent(view);
  view->setState(StateModal, true);
  const std::uint16_t result = view->execute();
  view->setState(StateModal, false);
  if (inserted) remove(view);
  // The modal run may have removed or destroyed the earlier view, so its pointer is looked up in
  // the list before use.
  if (savedCurrent != nullptr && indexOf(savedCurrent) >= 0)
    setCurrent(savedCurrent);
  else
    resetCurrent();
  return result;
}

std::uint16_t Group::execute() {
  // When valid refuses the command, endState goes back to 0 and the loop runs on; a command of 0
  // therefore cannot end it.
  do {
    endState = 0;
    do {
      Event event;
      getEvent(event);
      handleEvent(event);
    } while (endState == 0);
  } while (!valid(endState));
  return endState;
}

void Group::endModal(std::uint16_t command) {
  if (state & StateModal)
    endState = command;
  else
    View::endModal(command);
}

bool Group::valid(std::uint16_t command) {
  // Releasing the focus concerns the current view alone; for other commands the views are asked in
  // turn until one refuses.
  if (command == CmdReleasedFocus) return current == nullptr || current->valid(command);
  const std::vector<View*> views(subviews_.begin(), subviews_.end());
  return std::all_of(views.begin(), views.end(), [command](View* v) { return v->valid(command); });
}

std::size_t Group::dataSize() const {
  std::size_t total = 0;
  // getData and setData must walk in this same order to agree on offsets: if the first inserted
  // view takes 2 bytes and the next 4, the second part starts at offset 2 of 6.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) total += (*it)->dataSize();
  return total;
}

void Group::getData(void* record) const {
  auto* bytes = static_cast<unsigned char*>(record);
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    (*it)->getData(bytes);
    bytes += (*it)->dataSize();
  }
}

void Group::setData(const void* record) {
  const auto* bytes = static_cast<const unsigned char*>(record);
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    (*it)->setData(bytes);
    bytes += (*it)->dataSize();
  }
}

void Group::draw() {
  redraw();
}

void Group::redraw() {
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) (*it)->drawView();
}

void Group::drawUnder(const Rect& bounds) {
  if (!exposed()) return;
  const std::vector<View*> views(subviews_.begin(), subviews_.end());
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    Rect r = (*it)->shadowedBounds();
    if (!r.intersect(bounds).empty()) (*it)->drawView();
  }
}

void Group::handleBy(View* view, Event& event) {
  // An event that one view has cleared stops here for the rest, so the loops over the subviews
  // need no check of their own.
  if (view == nullptr || event.what == EvNothing) return;
  // A disabled view still gets commands and broadcasts.
  if ((view->state & StateDisabled) && (event.what & (EvMouse | EvKeyboard))) return;
  if (!(event.what & view->eventMask)) return;
  view->handleEvent(event);
}

void Group::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == EvNothing) return;
  if (event.what & EvFocused) {
    // A current view with OptionPreProcess or OptionPostProcess is offered the event again unless
    // it clears it; `phase` tells it which round this is.
    phase = Phase::PreProcess;
    forEach([&](View* v) {
      if (v->options & OptionPreProcess) handleBy(v, event);
    });
    phase = Phase::Focused;
    handleBy(current, event);
    phase = Phase::PostProcess;
    forEach([&](View* v) {
      if (v->options & OptionPostProcess) handleBy(v, event);
    });
    phase = Phase::Focused;
  } else if (event.what & EvMouse) {
    phase = Phase::Focused;
    // Only the front-most visible view under the pointer is asked; if it does not take the event,
    // none behind it gets it.
    handleBy(
        firstThat([&](View* v) { return (v->state & StateVisible) && v->containsMouse(event); }),
        event);
  } else {
    phase = Phase::Focused;
    forEach([&](View* v) { handleBy(v, event); });
  }
}

void Group::changeBounds(const Rect& bounds) {
  // Taken while size is still the old one, so that size - delta gives the old size back later:
  // from 80x25 to 100x30, delta is (20, 5).
  const Point delta = bounds.size() - size;
  setBounds(bounds);
  if (delta != Point{0, 0}) {
    forEach([&](View* v) {
      Rect r;
      v->calcBounds(r, delta);
      if (!v->followsOwner(size - delta)) {
        v->placed_ = v->getBounds();
        v->placedOwner_ = size - delta;
      }
      v->changeBounds(r);
      // Read back instead of using r, because the view's own changeBounds settles where it ends
      // up.
      v->followed_ = v->getBounds();
      v->followedOwner_ = size;
    });
  }
  drawView();
}

void Group::setState(std::uint16_t bits, bool enable) {
  View::setState(bits, enable);
  // The active and dragging bits reach each subview, the focus only the current one.
  const std::uint16_t shared = bits & (StateActive | StateDragging);
  if (shared != 0) forEach([&](View* v) { v->setState(shared, enable); });
  if ((bits & StateFocused) && current != nullptr) current->setState(StateFocused, enable);
}

void Group::updateExposed() {
  View::updateExposed();
  for (View* v : subviews_) v->updateExposed();
}

}  // namespace quorlane

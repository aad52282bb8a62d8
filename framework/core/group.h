// A view made of subviews. It owns them, keeps them in order from front to back, keeps one of
// them current (selected), hands events on (focused events to the current view, mouse events to
// the view under the pointer, broadcasts to all) and runs modal loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "framework/core/heap_containers.h"
#include "framework/core/view.h"

namespace quorlane {

class Group : public View {
 public:
  // Where an event is in its trip through the subviews.
  enum class Phase : std::uint8_t { Focused, PreProcess, PostProcess };

  explicit Group(const Rect& bounds);
  // Destroys every subview.
  ~Group() override;

  // Takes `view` over and puts it in front of all subviews (centring it when its options ask).
  // Null is ignored. A visible selectable view becomes current when there is none yet or it has
  // OptionTopSelect. (A view is owned through its owner field: it leaves its group when it is
  // destroyed, and `remove` hands it back, so the group keeps plain pointers.)
  void insert(View* view);
  // Takes `view` out (it is not destroyed): the caller owns it again.
  void remove(View* view);
  // Takes `view` out and destroys it.
  void destroy(View* view);

  // Subviews from front to back.
  const HeapVector<View*>& subviews() const { return subviews_; }
  View* first() const { return subviews_.empty() ? nullptr : subviews_.front(); }
  View* last() const { return subviews_.empty() ? nullptr : subviews_.back(); }
  // Position from the front (0), or -1 when `view` is not a subview.
  int indexOf(const View* view) const;
  // The first subview, front to back, for which `test` holds; null when none does.
  View* firstThat(const std::function<bool(View*)>& test) const;
  // Calls `action` for each subview, front to back (on a copy of the list, so the action may
  // insert or remove views).
  void forEach(const std::function<void(View*)>& action) const;

  // Makes `view` the current subview (null: none).
  void setCurrent(View* view);
  // Selects the next visible selectable subview after the current one in insertion order
  // (forwards: towards the front, the later inserted; else towards the back), going round.
  void selectNext(bool forwards);
  // The current subview becomes the front-most visible selectable one.
  void resetCurrent();

  // Runs `view` modally inside this group (inserting it for the time when it is not a
  // subview) and returns the command that ended it.
  std::uint16_t execView(View* view);
  std::uint16_t execute() override;
  void endModal(std::uint16_t command) override;
  // Each subview must agree.
  bool valid(std::uint16_t command) override;

  // The record of a group is its subviews' parts one after the other, in insertion order.
  std::size_t dataSize() const override;
  void getData(void* record) const override;
  void setData(const void* record) override;

  void draw() override;
  // Draws every subview, back to front.
  void redraw();
  void handleEvent(Event& event) override;
  void changeBounds(const Rect& bounds) override;
  void setState(std::uint16_t bits, bool enable) override;
  void updateExposed() override;
  // Redraws the subviews that lie under `bounds` (in this group's coordinates), back to front.
  void drawUnder(const Rect& bounds);

  View* current = nullptr;       // the selected subview, or none
  Phase phase = Phase::Focused;  // where the event being handled is
  std::uint16_t endState = 0;    // the command that ends the running modal loop (0: running)

 protected:
  // Destroys every subview at once, with no focus changes or redraws on the way (for teardown).
  void destroyAll();

 private:
  // Offers `event` to `view` when it takes the kind and is enabled for it.
  void handleBy(View* view, Event& event);

  HeapVector<View*> subviews_{viewHeap()};  // front to back; each is owned; no spare room
  friend class View;                        // reorders the list in putInFrontOf
};

}  // namespace quorlane

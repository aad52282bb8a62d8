// What the menu bar and the menu boxes share: the items of one menu, the highlighted one, the
// colours, the hot keys, and the loop that runs a menu from the keyboard and the mouse while it
// is open. A menu that drops another (a title its box, an item its submenu) runs the other's
// loop inside its own and learns how it ended.
#pragma once

#include <cstdint>

#include "framework/core/view.h"
#include "framework/menus/menu.h"

namespace quorlane {

class MenuView : public View {
 public:
  // Colour indices of the menu palette.
  static constexpr std::uint8_t kNormal = 1;
  static constexpr std::uint8_t kDisabled = 2;
  static constexpr std::uint8_t kHotLetter = 3;
  static constexpr std::uint8_t kSelected = 4;
  static constexpr std::uint8_t kSelectedDisabled = 5;
  static constexpr std::uint8_t kSelectedHotLetter = 6;

  MenuView(const Rect& bounds, Menu* menu, MenuView* parentMenu);

  // Maps to positions 2 to 7 of the application palette: normal, disabled, hot letter, and
  // the same three for the highlighted item.
  Palette getPalette() const override;
  // A key that is the hot key of an enabled item becomes that item's command; a changed
  // command set refreshes the dimmed items.
  void handleEvent(Event& event) override;
  // Runs the open menu until an item is chosen or the menu is left: returns the chosen command,
  // or 0.
  std::uint16_t execute() override;

  // Where `item` is drawn, in the view's own coordinates.
  virtual Rect getItemRect(const MenuItem* item) const = 0;
  // The item under the point (view coordinates): null over a separator, the frame, or nothing.
  MenuItem* itemAt(Point local) const;
  // The item of this menu whose hot letter `key` picks, or null.
  MenuItem* findLetter(const KeyEvent& key) const;

  Menu* menu = nullptr;            // the items shown (not owned)
  MenuView* parentMenu = nullptr;  // the menu this one dropped from, or none
  MenuItem* current = nullptr;     // the highlighted item, or none

 protected:
  // True for a menu whose items run across (the menu bar): Left and Right step through them
  // and, once a box has been dropped, moving to another title drops that one's box.
  virtual bool horizontal() const = 0;
  // The attribute pair (low: text, high: hot letter) to draw `item` in.
  std::uint16_t itemColors(const MenuItem* item) const;
  // Runs the menu with `start` highlighted (or none); with `drop` the start item's submenu
  // opens at once. A chosen command is then put in the event queue.
  void runMenu(MenuItem* start, bool drop);

 private:
  // How a run of the loop ended.
  enum class Exit : std::uint8_t {
    Running,    // still open
    Chosen,     // an item was chosen (the command in `chosen_`)
    Back,       // Esc: only this menu closes
    CancelAll,  // a click elsewhere: every open menu closes
    PassUp,     // the event, put back, belongs to a menu this one dropped from
  };

  void trackMouse(const Event& event);
  void releaseMouse(const Event& event);
  void handleKey(const Event& event);
  // Chooses `item`: a submenu opens, an enabled command ends the run, a disabled one does nothing.
  void choose(MenuItem* item);
  // Highlights the selectable item `delta` places on from the current one (wrapping), or with
  // delta 0 the first or the `last` one. With no item highlighted a step goes to either end.
  void moveTo(int delta, bool last = false);
  void highlight(MenuItem* item);
  // Shows the current item's submenu in a box and runs it.
  void openSubmenu();
  // Hands `event` back to the menus this one dropped from.
  void passUp(const Event& event);
  // True when the screen point lies in one of the menus this one dropped from.
  bool inParentMenus(Point where) const;
  // True when the screen point lies on the parent's item that dropped this menu.
  bool onOpener(Point where) const;

  Exit exit_ = Exit::Running;  // how the current run ended
  std::uint16_t chosen_ = 0;   // the command chosen
  bool dropped_ = false;       // a box has been dropped from this menu during the run
  bool openPending_ = false;   // the current item's submenu is to open next
};

}  // namespace quorlane

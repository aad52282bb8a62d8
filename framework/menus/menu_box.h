// A menu box: the items of a menu one per row inside a single-line frame, with a shadow. It
// drops below a title of the menu bar, or beside an item of another box for a submenu.
#pragma once

#include "framework/menus/menu_view.h"

namespace quorlane {

class MenuBox : public MenuView {
 public:
  MenuBox(const Rect& bounds, Menu* menu, MenuView* parentMenu);

  // The bounds of a box for `menu` with its top-left corner at `where`, moved left and up as
  // far as needed to lie within `limits` (all in the owner's coordinates).
  static Rect placement(const Menu& menu, Point where, const Rect& limits);

  void draw() override;
  // Row i+1 for the i-th item, the columns inside the frame.
  Rect getItemRect(const MenuItem* item) const override;

 protected:
  bool horizontal() const override { return false; }
};

}  // namespace quorlane

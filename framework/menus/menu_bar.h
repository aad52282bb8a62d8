// The menu bar: the top row with the titles of the program's menus. Alt with a title's hot
// letter, a click on a title, or CmdOpenMenu (F9) opens it; the hot keys of all its items work
// from anywhere, before the active window sees the key.
#pragma once

#include "framework/menus/menu_view.h"

namespace quorlane {

class MenuBar : public MenuView {
 public:
  // Owns `menu` and every submenu in it.
  MenuBar(const Rect& bounds, Menu* menu);
  ~MenuBar() override;

  void draw() override;
  void handleEvent(Event& event) override;
  // A title with one space on either side; the first starts in column 1.
  Rect getItemRect(const MenuItem* item) const override;

 protected:
  bool horizontal() const override { return true; }
};

}  // namespace quorlane

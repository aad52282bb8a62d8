// The find and replace dialogs. Their data records are the data of their input lines (a length
// byte and room for 80 characters each) and of their check-box group (16 bits), in the order the
// controls are inserted; the editor's find and replace records have that layout.
#pragma once

namespace quorlane {

class Dialog;

// 38 by 12, "Поиск...": the search text, case and whole-word boxes, OK and cancel.
Dialog* createFindDialog();
// 40 by 16, "Замена...": the search and replacement texts, the four option boxes, OK and cancel.
Dialog* createReplaceDialog();

}  // namespace quorlane

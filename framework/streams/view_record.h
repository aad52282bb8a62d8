// The stored records of the framework's views that other records build on: the view record
// (bounds, cursor, grow and drag modes, help context, state, options, event mask), the group
// record (the view record and the subviews) and the window record (the group record, then the
// title, number, flags, zoom bounds, colours and a reference to the frame).
//
// A view record keeps the state bits a view carries by itself (visible, cursor shown, block
// cursor, shadow, disabled); those of its place in a running program (active, selected,
// focused, dragged, modal, exposed) it gets afresh when it is inserted again.
//
// A loader reads and checks its record before it makes its object with the record's bounds,
// then applies the record and the rest of what it read. Only what needs the object's own
// storage (a group's subviews, say) is read into the object once it is made.
#pragma once

#include <cstdint>

#include "framework/core/group.h"
#include "framework/core/rect.h"
#include "framework/core/view.h"
#include "framework/streams/stream_reader.h"
#include "framework/streams/stream_writer.h"

namespace quorlane {

class Window;

// The state bits a stored view keeps.
inline constexpr std::uint16_t kStoredStateBits =
    StateVisible | StateCursorVisible | StateBlockCursor | StateShadow | StateDisabled;

struct ViewRecord {
  Rect bounds;   // in the owner's coordinates
  Point cursor;  // the cursor in the view's coordinates
  std::uint8_t growMode = 0;
  std::uint8_t dragMode = 0;
  std::uint16_t helpCtx = 0;
  std::uint16_t state = 0;  // kStoredStateBits only
  std::uint16_t options = 0;
  std::uint16_t eventMask = 0;
};

// 22 bytes: the bounds (four 16-bit corners), the cursor (two 16-bit), the grow and drag modes
// (8 bits each), the help context, the state and the options and the event mask (16 bits each).
void writeViewRecord(StreamWriter& writer, const View& view);
ViewRecord readViewRecord(StreamReader& reader);
// Gives `view` the record's values (its bounds it was made with).
void applyViewRecord(View& view, const ViewRecord& record);

// The view record, then the subviews.
void writeGroupRecord(StreamWriter& writer, const Group& group);
// Applies the record to `group`, destroys whatever views its constructor put in, and reads the
// stored subviews in their place.
bool readGroupContents(StreamReader& reader, Group& group, const ViewRecord& record);

// The group record, then the title (16-bit length), the number and the flags (8 bits each), the
// zoom bounds, the colours (8 bits) and the frame's place among the subviews (16 bits).
void writeWindowRecord(StreamWriter& writer, const Window& window);
// The group contents, then the window's own fields, the frame found among the subviews.
bool readWindowContents(StreamReader& reader, Window& window, const ViewRecord& record);

}  // namespace quorlane

// The view: a rectangle of the screen that draws itself and handles events. Its bounds are in
// its owner's coordinates; it draws through the owners, clipped by each of them and by the
// views in front; it maps its colours through the palettes of its owner chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/core/command_set.h"
#include "framework/core/draw_buffer.h"
#include "framework/core/event.h"
#include "framework/core/object.h"
#include "framework/core/palette.h"
#include "framework/core/rect.h"
#include "terminal/terminal.h"

namespace quorlane {

class Group;

// State bits.
inline constexpr std::uint16_t StateVisible = 0x0001;
inline constexpr std::uint16_t StateCursorVisible = 0x0002;
inline constexpr std::uint16_t StateBlockCursor = 0x0004;  // the overwrite-mode cursor
inline constexpr std::uint16_t StateShadow = 0x0008;       // casts a shadow
inline constexpr std::uint16_t StateActive = 0x0010;       // in the active window (or is it)
inline constexpr std::uint16_t StateSelected = 0x0020;     // the current view of its owner
inline constexpr std::uint16_t StateFocused = 0x0040;      // on the chain of current views
inline constexpr std::uint16_t StateDragging = 0x0080;     // being moved or resized
inline constexpr std::uint16_t StateDisabled = 0x0100;     // takes no mouse or key events
inline constexpr std::uint16_t StateModal = 0x0200;        // runs a modal loop
inline constexpr std::uint16_t StateExposed = 0x0800;      // visible down to the screen

// Option bits.
inline constexpr std::uint16_t OptionSelectable = 0x0001;   // can become the current view
inline constexpr std::uint16_t OptionTopSelect = 0x0002;    // comes to the front when selected
inline constexpr std::uint16_t OptionFirstClick = 0x0004;   // the selecting click also acts
inline constexpr std::uint16_t OptionPreProcess = 0x0010;   // sees focused events before the focus
inline constexpr std::uint16_t OptionPostProcess = 0x0020;  // sees focused events after it
inline constexpr std::uint16_t OptionTileable = 0x0080;     // arranged by tile and cascade
inline constexpr std::uint16_t OptionCenterX = 0x0100;      // centred across its owner on insert
inline constexpr std::uint16_t OptionCenterY = 0x0200;      // centred down its owner on insert
inline constexpr std::uint16_t OptionCentered = OptionCenterX | OptionCenterY;

// Grow-mode bits: which edges follow the owner's bottom-right corner when the owner resizes.
inline constexpr std::uint8_t GrowLoX = 0x01;
inline constexpr std::uint8_t GrowLoY = 0x02;
inline constexpr std::uint8_t GrowHiX = 0x04;
inline constexpr std::uint8_t GrowHiY = 0x08;
inline constexpr std::uint8_t GrowAll = 0x0F;
inline constexpr std::uint8_t GrowRel = 0x10;  // edges keep their proportion of the owner

// Drag-mode bits: what a drag does, and which edges of the limits it may not cross.
inline constexpr std::uint8_t DragMove = 0x01;
inline constexpr std::uint8_t DragGrow = 0x02;
inline constexpr std::uint8_t DragLimitLoX = 0x10;
inline constexpr std::uint8_t DragLimitLoY = 0x20;
inline constexpr std::uint8_t DragLimitHiX = 0x40;
inline constexpr std::uint8_t DragLimitHiY = 0x80;
inline constexpr std::uint8_t DragLimitAll = 0xF0;

// The attribute of the cells in a view's shadow (their characters stay).
inline constexpr std::uint8_t kShadowAttribute = 0x08;
// The shadow's size: columns to the right, rows below.
inline constexpr Point kShadowSize{2, 1};

class View : public Object {
 public:
  explicit View(const Rect& bounds);
  ~View() override;

  // --- Geometry ---
  Rect getBounds() const { return {origin, origin + size}; }
  // The view's own rectangle: (0, 0) to its size.
  Rect getExtent() const { return {{0, 0}, size}; }
  // Moves and resizes to `bounds` within the size limits, redrawing what changed.
  void locate(Rect bounds);
  void moveTo(int x, int y);
  void growTo(int x, int y);
  // Takes new bounds (already checked) and redraws; a group also resizes its subviews.
  virtual void changeBounds(const Rect& bounds);
  // The smallest and largest sizes the view accepts (default: none and the owner's size).
  virtual void sizeLimits(Point& min, Point& max) const;
  // The bounds this view takes when its owner's size changes by `delta`, per its grow mode.
  // They are reckoned from where the view was last placed (not from where earlier resizes of
  // the owner left it), so no rounding builds up and a tiny owner on the way loses nothing. A
  // view that keeps its proportions stays inside the owner; one that keeps its place (grow mode
  // 0) keeps its size and is moved into sight, top-left corner first, while the owner is smaller
  // than when it was placed.
  void calcBounds(Rect& bounds, Point delta) const;
  // Sets the bounds without any redraw or check.
  void setBounds(const Rect& bounds);
  Point makeGlobal(Point local) const;
  Point makeLocal(Point global) const;
  // The view's bounds with its shadow, when it casts one.
  Rect shadowedBounds() const;
  // True when the screen position lies inside this view.
  bool mouseInView(Point global) const;
  bool containsMouse(const Event& event) const { return mouseInView(event.mouse.where); }

  // --- Drawing ---
  virtual void draw();
  // Draws the view when it is exposed.
  void drawView();
  // True when the view and all its owners are visible up to a screen.
  bool exposed() const { return (state & StateExposed) != 0; }
  // Writes `h` rows of `w` cells from the buffer (row r at buffer columns r*w onwards) at (x, y).
  void writeBuf(int x, int y, int w, int h, const DrawBuffer& buffer);
  // Writes the first `w` cells of the buffer on each of `h` rows from (x, y).
  void writeLine(int x, int y, int w, int h, const DrawBuffer& buffer);
  // `count` cells of `ch` in the colour of palette index `color`.
  void writeChar(int x, int y, std::uint8_t ch, std::uint8_t color, int count);
  // The bytes of `text` in the colour of palette index `color`.
  void writeStr(int x, int y, std::string_view text, std::uint8_t color);

  // --- Colours ---
  // The view's palette; empty means the view passes its indices on unchanged.
  virtual Palette getPalette() const;
  // Maps each byte of `indices` (low, high) to an attribute through the owner chain.
  std::uint16_t getColor(std::uint16_t indices) const;
  std::uint8_t mapColor(std::uint8_t index) const;

  // --- Cursor ---
  void setCursor(int x, int y) { cursor = {x, y}; }
  void showCursor() { setState(StateCursorVisible, true); }
  void hideCursor() { setState(StateCursorVisible, false); }
  void normalCursor() { setState(StateBlockCursor, false); }
  void blockCursor() { setState(StateBlockCursor, true); }

  // --- Events ---
  // Selects the view on a mouse press (and swallows that press unless OptionFirstClick).
  virtual void handleEvent(Event& event);
  // The next event, from the application (through the owners).
  virtual void getEvent(Event& event);
  // Puts an event back: the next `getEvent` returns it.
  virtual void putEvent(const Event& event);
  static void clearEvent(Event& event) { event.clear(); }
  // Waits for the next mouse event of `mask`; false once the button goes up (event is then
  // the release). For loops that follow a held button.
  bool mouseEvent(Event& event, std::uint16_t mask);

  // --- State ---
  virtual void setState(std::uint16_t bits, bool enable);
  bool getState(std::uint16_t bits) const { return (state & bits) == bits; }
  void show();
  void hide();
  // Makes this view its owner's current view (and, with OptionTopSelect, the front one).
  void select();
  // Brings the view in front of all its siblings.
  void makeFirst();
  // Moves the view just in front of `target` (null: to the back).
  void putInFrontOf(View* target);
  View* nextView() const;  // the sibling just behind, or null
  View* prevView() const;  // the sibling just in front, or null

  // --- The program's set of enabled commands (of the program state in force) ---
  static bool commandEnabled(std::uint16_t command);
  static void enableCommand(std::uint16_t command);
  static void disableCommand(std::uint16_t command);
  static void enableCommands(const CommandSet& commands);
  static void disableCommands(const CommandSet& commands);
  static CommandSet getCommands();
  static void setCommands(const CommandSet& commands);
  // True once since the set last changed (the application then broadcasts the change). A new
  // program state starts with every command enabled but the window commands, unchanged.
  static bool takeCommandSetChanged();

  // --- What the program provides, asked through the owners: the root of the chain answers ---
  // True once the program's terminal is gone: a loop of the view's own should end at once.
  // False for a view in no program.
  virtual bool terminalLost() const;
  // The kind of display the program draws for; colour for a view in no program.
  virtual PaletteKind paletteKind() const;
  // Told when a newly built view was refused for lack of memory; the program tells the user.
  virtual void reportOutOfMemory();
  // Checks a newly built view for this view's program: null, or the object heap below its
  // reserve, or a view that is not valid with CmdValidityCheck, gives null (the view destroyed,
  // and a lack of memory reported through reportOutOfMemory). Else the view comes back.
  template <class V>
  std::unique_ptr<V> validView(std::unique_ptr<V> view) {
    return std::unique_ptr<V>(static_cast<V*>(checkNewView(std::move(view)).release()));
  }

  // --- Data exchange with a dialog's record ---
  // The bytes the view takes in its dialog's data record; a plain view takes none.
  virtual std::size_t dataSize() const;
  // Writes the view's part of the record (dataSize bytes) to `record`; a plain view writes none.
  virtual void getData(void* record) const;
  // Takes the view's part of the record (dataSize bytes) from `record`; a plain view takes none.
  virtual void setData(const void* record);

  // --- Modal execution and validity ---
  // Runs the view's modal loop; a plain view has none and answers CmdCancel.
  virtual std::uint16_t execute();
  // Ends the innermost modal loop with `command`.
  virtual void endModal(std::uint16_t command);
  // May the view take `command` (CmdValidityCheck: was it built soundly; CmdExit, CmdClose:
  // may it go)? True by default.
  virtual bool valid(std::uint16_t command);
  // The innermost modal view this view lies in (null when none).
  View* topView();

  // Moves or resizes the view by mouse (event: the press) or by keys (arrows move, Shift with
  // the arrows resizes, Enter keeps, Esc restores) within `limits` and the sizes given.
  void dragView(Event& event, std::uint8_t mode, Rect limits, Point minSize, Point maxSize);

  // Called by the owner when the exposed state of the chain may have changed.
  virtual void updateExposed();

  Group* owner = nullptr;                // the group that holds the view, or none
  Point origin;                          // top-left corner in the owner's coordinates
  Point size;                            // width and height
  Point cursor;                          // cursor position in the view's coordinates
  std::uint8_t growMode = 0;             // Grow* bits
  std::uint8_t dragMode = DragLimitLoY;  // Drag* bits
  std::uint16_t helpCtx = 0;             // help context (the status line shows one set for all)
  std::uint16_t state = StateVisible;    // State* bits
  std::uint16_t options = 0;             // Option* bits
  std::uint16_t eventMask = EvMouseDown | EvKeyDown | EvCommand;  // the kinds the view takes

 protected:
  // The screen this view draws on when it has no owner (the application's); none by default.
  virtual ScreenBuffer* rootScreen() const { return nullptr; }
  // Changes position and size, clamped to the limits and owner rules of `mode`.
  void moveGrow(Point position, Point newSize, const Rect& limits, Point minSize, Point maxSize,
                std::uint8_t mode);

 private:
  struct DragLimits;
  // The two ways of dragView: following the pointer from a press, and step by step by keys.
  void dragByMouse(Event& event, std::uint8_t mode, DragLimits& drag);
  void dragByKeys(Event& event, std::uint8_t mode, DragLimits& drag);
  // validView for any view: hands `view` back when it passed, else destroys it.
  std::unique_ptr<View> checkNewView(std::unique_ptr<View> view);
  // True when the view is where the last resize of its owner (then of size `ownerSize`) put it.
  bool followsOwner(Point ownerSize) const {
    return getBounds() == followed_ && ownerSize == followedOwner_;
  }
  void writeRow(int x, int y, int w, const Cell* cells);
  // Carries a run of cells [x1, x2) of row y, in `view`'s coordinates, out to the screen.
  static void ascend(const View* view, int y, int x1, int x2, const Cell* cells, bool shadowed);
  // The same run in the coordinates of `view`'s owner, clipped by the siblings in front of
  // `view` from position `index` to the front one.
  static void clipBySiblings(const View* view, int index, int y, int x1, int x2, const Cell* cells,
                             bool shadowed);
  Rect placed_;          // the bounds the view was last given other than by its owner's resize
  Point placedOwner_;    // the owner's size then
  Rect followed_;        // the bounds the last resize of the owner gave it
  Point followedOwner_;  // the owner's size after that resize
  friend class Group;
};

// Sends an event of kind `what` with `command` and `info` to `receiver`. Returns the view that
// handled it (its info, by convention, set to itself), or null.
void* message(View* receiver, std::uint16_t what, std::uint16_t command, void* info);

}  // namespace quorlane

// The libvterm side of the virtual screen.
#include "tests/e2e/virtual_screen.h"

#include <vterm.h>

#include <utility>

namespace quorlane::testing {

// Runs a libvterm terminal in memory and turns what it reports into state that tests can query.
// Bytes passed to feed go through libvterm's parser, which calls back into the static functions
// here; they find their VirtualScreen through the user pointer and store written areas, modes and
// replies in it. Areas and replies pile up until a take method empties them, while cells, cursor
// and pen are read from libvterm at each query. The constructor connects the callbacks before any
// input, so the stored modes start in step with the emulator.
struct VirtualScreenEvents {
  static int damage(VTermRect rect, void* user) {
    // CellArea is filled by position as left, top, right, bottom, so columns go before rows here.
    // Both types have exclusive ends, so no adjustment is needed.
    static_cast<VirtualScreen*>(user)->written_.push_back(
        {rect.start_col, rect.start_row, rect.end_col, rect.end_row});
    return 1;
  }

  static int termProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<VirtualScreen*>(user);
    switch (prop) {
      case VTERM_PROP_ALTSCREEN:
        self->alternateScreen_ = value->boolean != 0;
        break;
      case VTERM_PROP_CURSORVISIBLE:
        self->cursorVisible_ = value->boolean != 0;
        break;
      case VTERM_PROP_CURSORSHAPE:
        self->cursorLook_ = value->number == VTERM_PROP_CURSORSHAPE_UNDERLINE
                                ? CursorLook::Underline
                            : value->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? CursorLook::Bar
                                                                               : CursorLook::Block;
        break;
      case VTERM_PROP_MOUSE:
        self->mouseMode_ = value->number == VTERM_PROP_MOUSE_CLICK  ? MouseMode::Click
                           : value->number == VTERM_PROP_MOUSE_DRAG ? MouseMode::Drag
                           : value->number == VTERM_PROP_MOUSE_MOVE ? MouseMode::Move
                                                                    : MouseMode::Off;
        break;
      default:
        break;
    }
    // libvterm keeps a property change only when the callback returns non-zero, so the properties
    // ignored above must be accepted too.
    return 1;
  }

  static void output(const char* bytes, std::size_t length, void* user) {
    static_cast<VirtualScreen*>(user)->replies_.append(bytes, length);
  }
};

namespace {

// The entries are matched by position, so termProp has to stay fourth. libvterm keeps the pointer
// and not a copy, so the table must outlive every screen. With no callback for moved rectangles,
// scrolled cells are reported as damage.
const VTermScreenCallbacks kCallbacks = {
    &VirtualScreenEvents::damage,
    nullptr,
    nullptr,
    &VirtualScreenEvents::termProp,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

ScreenColor toScreenColor(const VTermScreen* screen, VTermColor color) {
  ScreenColor out;
  // The default flags and the palette index must be read before the conversion below, which
  // overwrites the colour with plain RGB. Foreground and background have separate flags, and
  // accepting either lets one function serve both.
  out.isDefault = VTERM_COLOR_IS_DEFAULT_FG(&color) || VTERM_COLOR_IS_DEFAULT_BG(&color);
  if (VTERM_COLOR_IS_INDEXED(&color)) out.index = color.indexed.idx;
  vterm_screen_convert_color_to_rgb(screen, &color);
  out.red = color.rgb.red;
  out.green = color.rgb.green;
  out.blue = color.rgb.blue;
  return out;
}

// How many bytes at the end of `bytes` start a UTF-8 character whose rest is still to come.
std::size_t unfinishedUtf8Tail(std::string_view bytes) {
  // Three bytes are enough, since a character has at most four. For E2 82 the search passes 82,
  // finds E2 at back = 2 with length 3, and returns 2; once AC has followed, E2 is at back = 3 and
  // the result is 0.
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  // Reached for empty input, or when only continuation bytes were seen: nothing is held back then.
  return 0;
}

}  // namespace

void appendUtf8(std::string& out, char32_t ch) {
  const auto c = static_cast<std::uint32_t>(ch);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC gives E2 82 AC: the top four bits go into the lead byte, then six bits into each
    // continuation byte.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

VirtualScreen::VirtualScreen(int columns, int rows, bool alternateScreen)
    : vterm_(vterm_new(rows, columns)), screen_(nullptr), columns_(columns), rows_(rows) {
  // Without UTF-8 mode libvterm would take each byte of a longer character by itself.
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &VirtualScreenEvents::output, this);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  // One rectangle for all that a batch of bytes touched, reported when the batch is taken in.
  vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_SCREEN);
  // With 0, libvterm refuses a switch to the alternate screen and termProp is not called for it,
  // so alternateScreen_ stays false.
  vterm_screen_enable_altscreen(screen_, alternateScreen ? 1 : 0);
  // The reset comes after the callbacks are set, so the cursor properties it sets reach termProp.
  vterm_screen_reset(screen_, 1);
}

VirtualScreen::~VirtualScreen() {
  // The screen belongs to the terminal and is freed with it.
  vterm_free(vterm_);
}

void VirtualScreen::feed(std::string_view bytes) {
  // The held bytes go in front of the new ones. After "a" E2, only "a" is written and E2 is kept;
  // a following 82 AC then completes the character.
  std::string joined = std::exchange(heldBack_, {});
  joined.append(bytes);
  heldBack_ = joined.substr(joined.size() - unfinishedUtf8Tail(joined));
  joined.resize(joined.size() - heldBack_.size());
  vterm_input_write(vterm_, joined.data(), joined.size());
  // Merged damage stays inside libvterm until it is flushed, so without this call takeWrittenAreas
  // could miss the batch.
  vterm_screen_flush_damage(screen_);
}

void VirtualScreen::resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(vterm_, rows, columns);
}

std::vector<CellArea> VirtualScreen::takeWrittenAreas() {
  std::vector<CellArea> taken;
  taken.swap(written_);
  return taken;
}

std::string VirtualScreen::takeReplies() {
  std::string taken;
  taken.swap(replies_);
  return taken;
}

ScreenCell VirtualScreen::cell(int x, int y) const {
  VTermScreenCell raw{};
  ScreenCell out;
  // A position outside the screen gives a default cell, a space without attributes.
  if (vterm_screen_get_cell(screen_, VTermPos{y, x}, &raw) == 0) return out;
  out.ch = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
  out.fg = toScreenColor(screen_, raw.fg);
  out.bg = toScreenColor(screen_, raw.bg);
  out.bold = raw.attrs.bold != 0;
  out.reverse = raw.attrs.reverse != 0;
  return out;
}

std::string VirtualScreen::rowText(int y) const {
  std::string text;
  // Length in bytes, not columns, up to the end of the last character that is not a space. Blanks
  // between characters stay, and a blank row gives an empty string.
  std::size_t kept = 0;
  for (int x = 0; x < columns_; ++x) {
    const char32_t ch = cell(x, y).ch;
    appendUtf8(text, ch);
    if (ch != U' ') kept = text.size();
  }
  text.resize(kept);
  return text;
}

int VirtualScreen::cursorX() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col;
}

bool VirtualScreen::penIsPlain() const {
  VTermState* state = vterm_obtain_state(vterm_);
  VTermValue value{};
  for (const VTermAttr attribute : {VTERM_ATTR_BOLD, VTERM_ATTR_REVERSE}) {
    vterm_state_get_penattr(state, attribute, &value);
    if (value.boolean != 0) return false;
  }
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  // Only the default flag counts: a palette or RGB colour that happens to look the same is not
  // plain.
  if (!VTERM_COLOR_IS_DEFAULT_FG(&value.color)) return false;
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  return VTERM_COLOR_IS_DEFAULT_BG(&value.color);
}

int VirtualScreen::cursorY() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row;
}

}  // namespace quorlane::testing

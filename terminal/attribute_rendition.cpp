#include "terminal/attribute_rendition.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace quorlane {

namespace {

// The VGA's text colours, by PC index.
constexpr std::array<std::uint32_t, 16> kVgaColors = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The colour of entry 16 to 255 of the 256-colour palette as xterm defines it: a 6x6x6 cube,
// then a ramp of 24 greys.
constexpr std::uint32_t paletteEntryRgb(int entry) {
  // The multiplication copies one grey level into all three channels; the highest, 238 for entry
  // 255, still fits a byte, so nothing carries over.
  if (entry >= 232) return static_cast<std::uint32_t>(8 + 10 * (entry - 232)) * 0x010101u;
  constexpr std::array<std::uint32_t, 6> levels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
  // Entries must be 16 or more, or the subtraction wraps. Entry 214 gives 198, so red is level 5,
  // green 33 % 6 = 3 and blue 0: 0xFFAF00.
  const auto cube = static_cast<std::size_t>(entry - 16);
  return levels[cube / 36] << 16 | levels[cube / 6 % 6] << 8 | levels[cube % 6];
}

constexpr int squaredDistance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (const int shift : {16, 8, 0}) {
    // Both channels become signed before the subtraction, since the difference can be negative.
    const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    sum += d * d;
  }
  return sum;
}

// The PC colour in the profile's colour form, for a terminal that shows all 16 as they are.
SgrColor pcColor(int pc, ColorForm form) {
  switch (form) {
    case ColorForm::Indexed:
      return SgrColor::indexed(nearestPaletteEntry(pc));
    case ColorForm::Direct:
      return SgrColor::rgb(vgaColor(pc));
    case ColorForm::Ansi:
      break;
  }
  return SgrColor::ansi(ansiColor(pc));
}

AttributeLook colorLook(std::uint8_t attr, const TerminalProfile& profile) {
  const int fg = attr & 0x0F;
  const int bg = attr >> 4;
  AttributeLook look;
  if (profile.colorForm != ColorForm::Ansi || profile.brightColors) {
    look.rendition.foreground = pcColor(fg, profile.colorForm);
    look.rendition.background = pcColor(bg, profile.colorForm);
    return look;
  }
  // Eight colours: a bright foreground is the normal one in bold, a bright background the normal
  // one. Dark gray (the dimmed items, the shadows) is aixterm's bright black (90) instead, which
  // the terminals with such entries show (xterm, mlterm, the Linux console): bold black is drawn
  // as a heavier black by a terminal that does not brighten bold text (mlterm), stronger than the
  // enabled items, and faint black stays black in xterm.
  look.rendition.background = SgrColor::ansi(ansiColor(bg & 7));
  if (fg == 8) {
    look.rendition.foreground = SgrColor::ansi(ansiColor(fg));
    return look;
  }
  look.rendition.foreground = SgrColor::ansi(ansiColor(fg & 7));
  if ((fg & 8) != 0) look.rendition.flags = Rendition::kBold;
  return look;
}

AttributeLook blackWhiteLook(std::uint8_t attr) {
  const int fg = attr & 0x0F;
  const int bg = attr >> 4;
  AttributeLook look;
  // The whole nibbles are compared, so 0x77 is blank but 0x78 is not. Reverse is kept for a
  // nonzero background, so that the empty cell still shows as light.
  if (fg == bg) {
    look.blank = true;
    if (bg != 0) look.rendition.flags = Rendition::kReverse;
    return look;
  }
  if (bg != 0) look.rendition.flags |= Rendition::kReverse;
  if (fg == 8) look.rendition.flags |= Rendition::kDim;
  if (fg > 8) look.rendition.flags |= Rendition::kBold;
  return look;
}

AttributeLook monochromeLook(std::uint8_t attr) {
  // Bits 3 and 7 stay out of these comparisons: 0x08, 0x80 and 0x88 are blank just as 0x00 is, and
  // 0x78 is reverse without bold.
  const int fg = attr & 0x07;
  const int bg = (attr >> 4) & 0x07;
  AttributeLook look;
  if (fg == 0 && bg == 0) {
    look.blank = true;
  } else if (fg == 0 && bg == 7) {
    look.rendition.flags = Rendition::kReverse;
  } else {
    if (fg == 1) look.rendition.flags |= Rendition::kUnderline;
    if ((attr & 0x08) != 0) look.rendition.flags |= Rendition::kBold;
  }
  return look;
}

// SGR parameters gathered with ';' between them.
class SgrParams {
 public:
  void add(int value) {
    if (!text_.empty()) text_.push_back(';');
    // Values added here have at most three digits. to_chars writes no terminator, so the pointer
    // it returns marks the end.
    char digits[4];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, end);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

void addColor(const SgrColor& color, bool background, SgrParams& params) {
  const int base = background ? 40 : 30;
  switch (color.form()) {
    case SgrColor::Form::Default:
      params.add(base + 9);
      break;
    case SgrColor::Form::Ansi:
      // Bright colours sit 60 above the normal ones: index 12 gives 94 as foreground and 104 as
      // background.
      params.add((color.index() & 8) != 0 ? base + 60 + (color.index() & 7) : base + color.index());
      break;
    case SgrColor::Form::Indexed:
      params.add(base + 8);
      params.add(5);
      params.add(color.index());
      break;
    case SgrColor::Form::Direct:
      params.add(base + 8);
      params.add(2);
      params.add(static_cast<int>(color.rgb() >> 16));
      params.add(static_cast<int>(color.rgb() >> 8 & 0xFF));
      params.add(static_cast<int>(color.rgb() & 0xFF));
      break;
  }
}

void addFlagsOn(std::uint8_t flags, SgrParams& params) {
  if ((flags & Rendition::kBold) != 0) params.add(1);
  if ((flags & Rendition::kDim) != 0) params.add(2);
  if ((flags & Rendition::kUnderline) != 0) params.add(4);
  if ((flags & Rendition::kReverse) != 0) params.add(7);
}

// From the default state, as after SGR 0.
SgrParams resetParams(const Rendition& to) {
  SgrParams params;
  // The 0 must come first, as it would wipe out anything set before it; default colours then need
  // no parameter.
  params.add(0);
  addFlagsOn(to.flags, params);
  if (to.foreground.form() != SgrColor::Form::Default) addColor(to.foreground, false, params);
  if (to.background.form() != SgrColor::Form::Default) addColor(to.background, true, params);
  return params;
}

// From `from`, turning off only what goes and setting only what changes.
SgrParams changeParams(const Rendition& from, const Rendition& to) {
  SgrParams params;
  const std::uint8_t intensity = Rendition::kBold | Rendition::kDim;
  std::uint8_t kept = from.flags;
  // No code ends bold or dim alone, so losing either drops both from `kept`, and the one still
  // wanted is set again below: from bold and dim to dim gives "22;2".
  if ((from.flags & intensity & ~to.flags) != 0) {
    params.add(22);  // ends bold and dim together
    kept = static_cast<std::uint8_t>(kept & ~intensity);
  }
  if ((from.flags & Rendition::kUnderline & ~to.flags) != 0) {
    params.add(24);
    kept = static_cast<std::uint8_t>(kept & ~Rendition::kUnderline);
  }
  if ((from.flags & Rendition::kReverse & ~to.flags) != 0) {
    params.add(27);
    kept = static_cast<std::uint8_t>(kept & ~Rendition::kReverse);
  }
  addFlagsOn(static_cast<std::uint8_t>(to.flags & ~kept), params);
  if (to.foreground != from.foreground) addColor(to.foreground, false, params);
  if (to.background != from.background) addColor(to.background, true, params);
  return params;
}

}  // namespace

std::uint32_t vgaColor(int pc) {
  return kVgaColors[static_cast<std::size_t>(pc & 15)];
}

namespace {

// The nearest entry for each PC colour, worked out once by the compiler: every colour of a
// rendition table is looked up here.
constexpr std::array<std::uint8_t, 16> kNearestEntries = [] {
  std::array<std::uint8_t, 16> nearest{};
  for (std::size_t pc = 0; pc < nearest.size(); ++pc) {
    const std::uint32_t wanted = kVgaColors[pc];
    int best = 16;
    // The strict comparison lets the lower entry win a tie. For 0x555555, grey entry 240
    // (0x585858, distance 27) beats cube entry 59 (0x5F5F5F, distance 300).
    for (int entry = 17; entry < 256; ++entry)
      if (squaredDistance(paletteEntryRgb(entry), wanted) <
          squaredDistance(paletteEntryRgb(best), wanted))
        best = entry;
    nearest[pc] = static_cast<std::uint8_t>(best);
  }
  return nearest;
}();

}  // namespace

int nearestPaletteEntry(int pc) {
  return kNearestEntries[static_cast<std::size_t>(pc & 15)];
}

AttributeRendition::AttributeRendition(const TerminalProfile& profile) {
  const PaletteKind kind = profile.paletteKind();
  // The counter is wider than a byte because a std::uint8_t would wrap to 0 before reaching 256.
  for (std::size_t attr = 0; attr < looks_.size(); ++attr) {
    const auto byte = static_cast<std::uint8_t>(attr);
    switch (kind) {
      case PaletteKind::Color:
        looks_[attr] = colorLook(byte, profile);
        break;
      case PaletteKind::BlackWhite:
        looks_[attr] = blackWhiteLook(byte);
        break;
      case PaletteKind::Monochrome:
        looks_[attr] = monochromeLook(byte);
        break;
    }
  }
}

void appendSgrChange(const std::optional<Rendition>& from, const Rendition& to, std::string& out) {
  // Equal renditions must leave here: their change list would be empty, and an SGR without
  // parameters is a reset.
  if (from && *from == to) return;
  const SgrParams reset = resetParams(to);
  const std::string* params = &reset.text();
  // Declared outside the branch because `params` may point into its text until the sequence is
  // written.
  SgrParams change;
  if (from) {
    change = changeParams(*from, to);
    if (change.text().size() <= reset.text().size()) params = &change.text();
  }
  out += "\x1b[";
  // A missing parameter means 0, so a lone reset shrinks to ESC [ m.
  if (*params != "0") out += *params;
  out += 'm';
}

}  // namespace quorlane

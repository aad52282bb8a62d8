#include "terminal/attribute_rendition.h"

#include <charconv>

namespace quorlane {

namespace {

AttributeLook colorLook(std::uint8_t attr, bool bright) {
  const int fg = attr & 0x0F;
  const int bg = attr >> 4;
  AttributeLook look;
  const int fgBase = (fg & 8) != 0 && bright ? 90 : 30;
  look.rendition.foreground = static_cast<std::uint8_t>(fgBase + ansiColor(fg & 7));
  if ((fg & 8) != 0 && !bright) look.rendition.flags = Rendition::kBold;
  const int bgBase = (bg & 8) != 0 && bright ? 100 : 40;
  look.rendition.background = static_cast<std::uint8_t>(bgBase + ansiColor(bg & 7));
  return look;
}

AttributeLook blackWhiteLook(std::uint8_t attr) {
  const int fg = attr & 0x0F;
  const int bg = attr >> 4;
  AttributeLook look;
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
    char digits[4];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, end);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

void addFlagsOn(std::uint8_t flags, SgrParams& params) {
  if ((flags & Rendition::kBold) != 0) params.add(1);
  if ((flags & Rendition::kDim) != 0) params.add(2);
  if ((flags & Rendition::kUnderline) != 0) params.add(4);
  if ((flags & Rendition::kReverse) != 0) params.add(7);
}

// From the default state, as after SGR 0.
SgrParams resetParams(const Rendition& to) {
  SgrParams params;
  params.add(0);
  addFlagsOn(to.flags, params);
  if (to.foreground != 0) params.add(to.foreground);
  if (to.background != 0) params.add(to.background);
  return params;
}

// From `from`, turning off only what goes and setting only what changes.
SgrParams changeParams(const Rendition& from, const Rendition& to) {
  SgrParams params;
  const std::uint8_t intensity = Rendition::kBold | Rendition::kDim;
  std::uint8_t kept = from.flags;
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
  if (to.foreground != from.foreground) params.add(to.foreground != 0 ? to.foreground : 39);
  if (to.background != from.background) params.add(to.background != 0 ? to.background : 49);
  return params;
}

}  // namespace

AttributeRendition::AttributeRendition(const TerminalProfile& profile) {
  const PaletteKind kind = profile.paletteKind();
  for (std::size_t attr = 0; attr < looks_.size(); ++attr) {
    const auto byte = static_cast<std::uint8_t>(attr);
    switch (kind) {
      case PaletteKind::Color:
        looks_[attr] = colorLook(byte, profile.brightColors);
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
  if (from && *from == to) return;
  const SgrParams reset = resetParams(to);
  const std::string* params = &reset.text();
  SgrParams change;
  if (from) {
    change = changeParams(*from, to);
    if (change.text().size() <= reset.text().size()) params = &change.text();
  }
  out += "\x1b[";
  if (*params != "0") out += *params;
  out += 'm';
}

}  // namespace quorlane

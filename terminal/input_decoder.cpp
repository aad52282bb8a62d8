#include "terminal/input_decoder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "system/cp866.h"
#include "terminal/control_strings.h"
#include "terminal/key_codes.h"
#include "terminal/key_layout.h"
#include "terminal/keyboard_protocol.h"
#include "terminal/modified_key.h"

namespace quorlane {
namespace {

constexpr char kEsc = '\x1B';
constexpr std::string_view kPasteEnd = "\x1B[201~";
constexpr int kPasteIdleMs = 1000;            // a paste whose end marker never comes ends this late
constexpr std::size_t kLongestSequence = 64;  // a CSI longer than this is garbage
constexpr long kParameterLimit = 1'000'000;   // numbers are capped here while read
constexpr long kAbsent = -1;                  // a parameter left empty

std::uint8_t byteAt(std::string_view bytes, std::size_t i) {
  return static_cast<std::uint8_t>(bytes[i]);
}

// The plain code of the key with a Latin letter, small.
std::uint16_t letterKey(char letter) {
  return static_cast<std::uint16_t>(letterScanCode(letter) << 8 |
                                    static_cast<std::uint8_t>(letter));
}

// The parameters of a CSI: numbers split by ';'; of a number split by ':' the first part is
// the value and the rest its sub-parameters.
struct Parameter {
  long value = kAbsent;
  long sub = kAbsent;     // the first sub-parameter (the event type in CSI u), if any
  long second = kAbsent;  // the second (the base-layout key in CSI u), if any
};
std::vector<Parameter> parseParameters(std::string_view text) {
  std::vector<Parameter> parameters;
  if (text.empty()) return parameters;
  parameters.emplace_back();
  int part = 0;
  for (const char ch : text) {
    if (ch == ';') {
      parameters.emplace_back();
      part = 0;
    } else if (ch == ':') {
      ++part;
    } else if (part <= 2) {
      Parameter& parameter = parameters.back();
      long& number = part == 0 ? parameter.value : part == 1 ? parameter.sub : parameter.second;
      number = std::min(kParameterLimit, (number == kAbsent ? 0 : number * 10) + (ch - '0'));
    }
  }
  return parameters;
}
long parameterOr(const std::vector<Parameter>& parameters, std::size_t i, long fallback) {
  return i < parameters.size() && parameters[i].value != kAbsent ? parameters[i].value : fallback;
}

// The keys of `CSI n ~`; Shift-F3 to Shift-F10 as the Linux console sends them (F13 to F20).
struct TildeKey {
  int number;
  std::uint16_t plain;
  std::uint8_t modifiers;
};
constexpr std::array<TildeKey, 28> kTildeKeys = {{
    {1, kKeyHome, 0},          {2, kKeyIns, 0},          {3, kKeyDel, 0},
    {4, kKeyEnd, 0},           {5, kKeyPgUp, 0},         {6, kKeyPgDn, 0},
    {7, kKeyHome, 0},          {8, kKeyEnd, 0},          {11, keyF(1), 0},
    {12, keyF(2), 0},          {13, keyF(3), 0},         {14, keyF(4), 0},
    {15, keyF(5), 0},          {17, keyF(6), 0},         {18, keyF(7), 0},
    {19, keyF(8), 0},          {20, keyF(9), 0},         {21, keyF(10), 0},
    {23, keyF(11), 0},         {24, keyF(12), 0},        {25, keyF(3), kModShift},
    {26, keyF(4), kModShift},  {28, keyF(5), kModShift}, {29, keyF(6), kModShift},
    {31, keyF(7), kModShift},  {32, keyF(8), kModShift}, {33, keyF(9), kModShift},
    {34, keyF(10), kModShift},
}};
std::optional<TildeKey> tildeKey(long number) {
  for (const auto& key : kTildeKeys)
    if (key.number == number) return key;
  return std::nullopt;
}

// rxvt ends the keys of `CSI n ~` in another byte when Shift or Ctrl is held (`CSI 5 ^` is
// Ctrl-PgUp): the byte in place of the `~`, and what it says is held.
struct TildeEnding {
  char last;
  std::uint8_t modifiers;
};
constexpr std::array<TildeEnding, 4> kTildeEndings = {{
    {'~', 0},
    {'$', kModShift},
    {'^', kModCtrl},
    {'@', kModShift | kModCtrl},
}};
std::optional<TildeEnding> tildeEnding(char last) {
  for (const auto& ending : kTildeEndings)
    if (ending.last == last) return ending;
  return std::nullopt;
}

// The keys of `CSI 1 ; m X` and `SS3 X` with a letter final.
std::optional<std::uint16_t> letterFinalKey(char final) {
  switch (final) {
    case 'E':  // keypad 5 with Num Lock off (SS3 E in xterm and screen, CSI E in xterm's normal
               // cursor mode)
      return kKeyKeypadCentre;
    case 'A':
      return kKeyUp;
    case 'B':
      return kKeyDown;
    case 'C':
      return kKeyRight;
    case 'D':
      return kKeyLeft;
    case 'H':
      return kKeyHome;
    case 'F':
      return kKeyEnd;
    case 'P':
      return keyF(1);
    case 'Q':
      return keyF(2);
    case 'R':
      return keyF(3);
    case 'S':
      return keyF(4);
    default:
      return std::nullopt;
  }
}

// rxvt's arrows with a modifier, a small letter in place of the capital: `CSI a` to `CSI d`
// with Shift, `SS3 a` to `SS3 d` with Ctrl.
std::optional<std::uint16_t> rxvtArrowKey(char final) {
  if (final < 'a' || final > 'd') return std::nullopt;
  return letterFinalKey(static_cast<char>(final - 'a' + 'A'));
}

// The keypad under application keypad mode (`SS3 j` to `SS3 y`, `SS3 M`, `SS3 X`): the codes
// of the keypad keys, digits as with Num Lock on.
std::optional<std::uint16_t> applicationKeypadKey(char final, bool linuxConsole) {
  constexpr std::array<std::uint16_t, 10> digits = {0x5230, 0x4F31, 0x5032, 0x5133, 0x4B34,
                                                    0x4C35, 0x4D36, 0x4737, 0x4838, 0x4939};
  if (final >= 'p' && final <= 'y') return digits[static_cast<std::size_t>(final - 'p')];
  if (linuxConsole) {
    switch (final) {
      case 'l':
        return 0x4E2B;  // +
      case 'S':
        return 0x4A2D;  // -
      case 'R':
        return 0x372A;  // *
      case 'Q':
        return 0x352F;  // /
      default:
        break;
    }
  }
  switch (final) {
    case 'j':
      return 0x372A;  // *
    case 'k':
      return 0x4E2B;  // +
    case 'l':
      return 0x332C;  // , (the separator key some keypads have)
    case 'm':
      return 0x4A2D;  // -
    case 'n':
      return 0x532E;  // .
    case 'o':
      return 0x352F;  // /
    case 'M':
      return kKeyEnter;
    case 'X':
      return 0x0D3D;  // =
    default:
      return std::nullopt;
  }
}

// The length of a UTF-8 character from its first byte; 0 for a byte that cannot start one.
std::size_t utf8Length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Pasted text as CP866: what CP866 cannot show is dropped, a malformed byte too, and every
// line break (CR LF, LF, CR) becomes CR.
std::string pastedText(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  while (!raw.empty()) {
    if (raw[0] == '\r' || raw[0] == '\n') {
      text += '\r';
      raw.remove_prefix(raw.size() > 1 && raw[0] == '\r' && raw[1] == '\n' ? 2 : 1);
      continue;
    }
    const auto ch = decodeUtf8(raw);
    if (!ch) {
      raw.remove_prefix(1);
      continue;
    }
    if (const auto byte = unicodeToCp866(ch->codePoint)) text += static_cast<char>(*byte);
    raw.remove_prefix(ch->length);
  }
  return text;
}

InputEvent keyEvent(std::uint16_t plain, std::uint8_t modifiers) {
  InputEvent event;
  event.keyCode = modifiedKey(plain, modifiers);
  event.modifiers = modifiers;
  return event;
}

std::int16_t cellCoordinate(long oneBased) {
  return static_cast<std::int16_t>(
      std::min<long>(oneBased - 1, std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

struct InputDecoder::MouseReport {
  int cb = 0;            // button and modifier bits as the terminal sends them
  long x = 0, y = 0;     // 1-based cell
  bool release = false;  // SGR final 'm'
  bool legacy = false;   // the `CSI M b x y` form, whose release names no button
};

struct InputDecoder::Step {
  enum class Kind : std::uint8_t {
    Wait,        // the bytes so far may continue: wait for more or for the timeout
    Skip,        // drop `length` bytes
    Key,         // a key: `key`
    Mouse,       // a mouse report: `mouse`
    PasteStart,  // the paste start marker
    Overlong,    // a sequence too long to be one: drop it, and what remains of it
    String,      // a control string's introducer: drop it, and the string after it
    Flags,       // the answer to the keyboard protocol's query: `flags`
  };
  Kind kind = Kind::Skip;
  std::size_t length = 0;
  KeyPress key{};
  MouseReport mouse{};
  long flags = 0;

  static Step wait() { return {Kind::Wait, 0, {}, {}}; }
  static Step skip(std::size_t length) { return {Kind::Skip, length, {}, {}}; }
  static Step pressed(std::uint16_t plain, std::uint8_t modifiers, std::size_t length) {
    return {Kind::Key, length, {plain, modifiers}, {}};
  }
};

InputDecoder::InputDecoder(TerminfoKeys terminfoKeys, int escapeTimeoutMs)
    : escapeTimeoutMs_(escapeTimeoutMs) {
  for (auto& key : terminfoKeys) {
    if (key.keyCode == kKeyBackspace && key.sequence.size() == 1) {
      backspaceIsCtrlH_ = key.sequence == "\b";
    } else if (key.sequence.size() > 1 && key.sequence[0] == kEsc) {
      terminfoKeys_.push_back(std::move(key));
    }
  }
  std::stable_sort(terminfoKeys_.begin(), terminfoKeys_.end(),
                   [](const TerminfoKey& a, const TerminfoKey& b) {
                     return a.sequence.size() > b.sequence.size();
                   });
}

void InputDecoder::setShiftStateReader(std::function<std::uint8_t()> reader) {
  shiftStateReader_ = std::move(reader);
}

void InputDecoder::setMetaSendsEscape(bool on) {
  metaSendsEscape_ = on;
}

void InputDecoder::setKeyboardFlagsListener(std::function<void(long flags)> listener) {
  keyboardFlagsListener_ = std::move(listener);
}

int InputDecoder::timeoutMs() const {
  return pasting_ ? std::max(kPasteIdleMs, escapeTimeoutMs_) : escapeTimeoutMs_;
}

void InputDecoder::feed(std::string_view bytes, std::uint64_t nowMs, std::vector<InputEvent>& out) {
  if (bytes.empty()) return;
  expire(nowMs, out);
  lastInputMs_ = nowMs;
  pending_.append(bytes);
  decode(out);
}

int InputDecoder::msUntilExpiry(std::uint64_t nowMs) const {
  if (!pasting_ && !discarding_ && !controlString_.open() && pending_.empty()) return -1;
  const std::uint64_t deadline = lastInputMs_ + static_cast<std::uint64_t>(timeoutMs());
  return nowMs >= deadline ? 0 : static_cast<int>(deadline - nowMs);
}

void InputDecoder::expire(std::uint64_t nowMs, std::vector<InputEvent>& out) {
  if (msUntilExpiry(nowMs) != 0) return;
  discarding_ = false;
  if (controlString_.open()) {  // a string cut short: what is held of it goes too
    controlString_.end();
    pending_.clear();
    return;
  }
  if (pasting_) {
    paste_ += pending_;
    pending_.clear();
    finishPaste(out);
    return;
  }
  // What waits is one unfinished item. An Esc alone is the Esc key; Esc with `[` or `O` and
  // nothing after is Alt with that character; anything longer was cut short and is dropped.
  const std::string_view item = pending_;
  std::optional<KeyPress> key;
  if (item == "\x1B") {
    key = KeyPress{kKeyEsc, 0};
  } else if (item == "\x1B\x1B") {
    key = KeyPress{kKeyEsc, kModAlt};
  } else if (item == "\x1B[" || item == "\x1BO" ||
             (item.size() == 2 && controlStringOpening(item) == StringOpening::Wait)) {
    const Step step = character(item.substr(1));
    key = KeyPress{step.key.plain, static_cast<std::uint8_t>(step.key.modifiers | kModAlt)};
  }
  pending_.clear();
  if (key) out.push_back(keyEvent(key->plain, key->modifiers));
}

void InputDecoder::decode(std::vector<InputEvent>& out) {
  std::size_t start = 0;
  while (start < pending_.size()) {
    if (pasting_) {
      const std::string_view rest = std::string_view(pending_).substr(start);
      const std::size_t end = rest.find(kPasteEnd);
      if (end == std::string_view::npos) {
        // Keep a tail that may be the start of the end marker.
        std::size_t keep = std::min(rest.size(), kPasteEnd.size() - 1);
        while (keep > 0 && !kPasteEnd.starts_with(rest.substr(rest.size() - keep))) --keep;
        paste_.append(rest.substr(0, rest.size() - keep));
        start += rest.size() - keep;
        convertPaste(false);
        break;
      }
      paste_.append(rest.substr(0, end));
      start += end + kPasteEnd.size();
      finishPaste(out);
      continue;
    }
    if (controlString_.open()) {
      start += controlString_.skip(std::string_view(pending_).substr(start));
      if (controlString_.open()) break;  // all of it taken, or an Esc waits for its next byte
      continue;
    }
    if (discarding_) {
      // The rest of an overlong sequence: its parameter bytes, then its final byte.
      const auto byte = byteAt(pending_, start);
      if (byte >= 0x20 && byte <= 0x3F) {
        ++start;
        continue;
      }
      discarding_ = false;
      if (byte >= 0x40 && byte <= 0x7E) ++start;
      continue;
    }
    const Step step = next(std::string_view(pending_).substr(start));
    if (step.kind == Step::Kind::Wait) break;
    switch (step.kind) {
      case Step::Kind::Key:
        out.push_back(keyEvent(step.key.plain, step.key.modifiers));
        break;
      case Step::Kind::Mouse:
        applyMouse(step.mouse, out);
        break;
      case Step::Kind::PasteStart:
        pasting_ = true;
        paste_.clear();
        pasteText_.clear();
        break;
      case Step::Kind::Overlong:
        discarding_ = true;
        break;
      case Step::Kind::String:
        controlString_.begin();
        break;
      case Step::Kind::Flags:
        if (keyboardFlagsListener_) keyboardFlagsListener_(step.flags);
        break;
      default:
        break;
    }
    start += step.length;
  }
  pending_.erase(0, start);
}

void InputDecoder::finishPaste(std::vector<InputEvent>& out) {
  pasting_ = false;
  convertPaste(true);
  InputEvent event;
  event.kind = InputKind::Paste;
  event.text = std::exchange(pasteText_, {});
  if (!event.text.empty()) out.push_back(std::move(event));
}

void InputDecoder::convertPaste(bool whole) {
  std::size_t cut = paste_.size();
  if (!whole) {
    // Up to a place where no character and no CR LF is cut: the last bytes may be the start of
    // a UTF-8 character whose rest is still to come, or a CR whose LF is.
    std::size_t lead = cut;
    while (lead > 0 && cut - lead < 3 && (byteAt(paste_, lead - 1) & 0xC0) == 0x80) --lead;
    if (lead > 0 && utf8Length(byteAt(paste_, lead - 1)) > cut - (lead - 1)) cut = lead - 1;
    if (cut > 0 && paste_[cut - 1] == '\r') --cut;
  }
  if (pasteText_.size() < kMaxPasteText) {
    pasteText_ += pastedText(std::string_view(paste_).substr(0, cut));
    if (pasteText_.size() > kMaxPasteText) pasteText_.resize(kMaxPasteText);
  }
  paste_.erase(0, cut);
}

std::uint8_t InputDecoder::heldModifiers() const {
  return shiftStateReader_ ? shiftStateReader_() : 0;
}

InputDecoder::Step InputDecoder::next(std::string_view bytes) const {
  return bytes[0] == kEsc ? escape(bytes) : character(bytes);
}

InputDecoder::Step InputDecoder::escape(std::string_view bytes) const {
  if (bytes.size() == 1) return Step::wait();
  bool mayContinue = false;
  for (const TerminfoKey& key : terminfoKeys_) {
    if (bytes.starts_with(key.sequence)) {
      const std::uint8_t modifiers = key.modifiers ? key.modifiers : heldModifiers();
      return Step::pressed(key.keyCode, modifiers, key.sequence.size());
    }
    if (std::string_view(key.sequence).starts_with(bytes)) mayContinue = true;
  }
  if (mayContinue) return Step::wait();
  switch (controlStringOpening(bytes)) {
    case StringOpening::Wait:
      return Step::wait();
    case StringOpening::Opens:
      return {Step::Kind::String, 2, {}, {}};
    case StringOpening::NotOne:
      break;
  }

  if (bytes[1] == '[') return csi(bytes);
  if (bytes[1] == 'O') return ss3(bytes);
  if (bytes[1] == kEsc) {
    // Esc before a whole sequence is Alt with that key. Esc Esc alone is Alt-Esc; with more
    // after it, the first Esc is the Esc key and the second begins an Alt key (Esc, then Alt-x,
    // typed quickly or joined in one read by a slow link).
    if (bytes.size() == 2) return Step::wait();
    if (bytes[2] == '[' || bytes[2] == 'O') {
      Step inner = escape(bytes.substr(1));
      if (inner.kind == Step::Kind::Wait) return inner;
      if (inner.kind == Step::Kind::Key) {
        inner.key.modifiers |= kModAlt;
        ++inner.length;
        return inner;
      }
      return Step::skip(1);  // a report or an unknown sequence: read it without the Esc
    }
    return Step::pressed(kKeyEsc, 0, 1);
  }
  // Alt-Backspace where Backspace sends 08 (qterminal); Ctrl-Alt-H, which sends the same, gives
  // way to it.
  if (bytes[1] == '\b') return Step::pressed(kKeyBackspace, kModAlt, 2);
  Step inner = character(bytes.substr(1));
  if (inner.kind == Step::Kind::Wait) return inner;
  // Before a default xterm's Alt key (a character with bit 7 set) the Esc is a key of its own.
  if (inner.kind == Step::Kind::Key && (inner.key.modifiers & kModAlt))
    return Step::pressed(kKeyEsc, 0, 1);
  ++inner.length;
  if (inner.kind == Step::Kind::Key) inner.key.modifiers |= kModAlt;
  return inner;
}

InputDecoder::Step InputDecoder::controlByte(std::uint8_t byte) const {
  switch (byte) {
    case 0x00:
      return Step::pressed(kKeySpace, kModCtrl, 1);  // Ctrl-Space, and Ctrl-@
    case 0x08:
      return backspaceIsCtrlH_ ? Step::pressed(kKeyBackspace, 0, 1)
                               : Step::pressed(letterKey('h'), kModCtrl, 1);
    case 0x09:  // the Linux console sends Tab with Shift too
      return Step::pressed(kKeyTab, heldModifiers() & kModAnyShift, 1);
    case 0x0A:  // LF: tmux's keypad Enter
    case 0x0D:
      return Step::pressed(kKeyEnter, 0, 1);
    case 0x1B:
      return Step::pressed(kKeyEsc, 0, 1);
    case 0x1C:
      return Step::pressed(0x2B5C, kModCtrl, 1);  // Ctrl-backslash
    case 0x1D:
      return Step::pressed(0x1B5D, kModCtrl, 1);  // Ctrl-]
    case 0x1E:
      return Step::pressed(0x0736, kModCtrl, 1);  // Ctrl-^ (Ctrl-6)
    case 0x1F:
      return Step::pressed(0x0C2D, kModCtrl, 1);  // Ctrl-_ (Ctrl-minus)
    case 0x7F:
      return Step::pressed(kKeyBackspace, 0, 1);
    default:
      return Step::pressed(letterKey(static_cast<char>('a' + byte - 1)), kModCtrl, 1);
  }
}

InputDecoder::Step InputDecoder::character(std::string_view bytes) const {
  const std::uint8_t lead = byteAt(bytes, 0);
  if (lead < 0x20 || lead == 0x7F) return controlByte(lead);
  if (lead < 0x80) {
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): every printable ASCII byte has a key
    const TypedKey key = *typedKeyFor(lead);
    return Step::pressed(key.keyCode(), key.shifted ? kModShift : 0, 1);
  }
  const std::size_t length = utf8Length(lead);
  if (length == 0) return Step::skip(1);
  for (std::size_t i = 1; i < std::min(length, bytes.size()); ++i)
    if ((byteAt(bytes, i) & 0xC0) != 0x80) return Step::skip(1);
  if (bytes.size() < length) return Step::wait();
  const auto decoded = decodeUtf8(bytes.substr(0, length));
  if (!decoded) return Step::skip(1);
  const char32_t codePoint = decoded->codePoint;
  if (!metaSendsEscape_ && codePoint >= 0x80 && codePoint <= 0xFF) {
    // A default xterm's Alt: the character of the key with bit 7 set.
    const char low = static_cast<char>(codePoint - 0x80);
    if (low == kEsc) return Step::pressed(kKeyEsc, kModAlt, length);
    Step step = character(std::string_view(&low, 1));
    step.key.modifiers |= kModAlt;
    step.length = length;
    return step;
  }
  const auto key = typedKeyFor(codePoint);
  if (!key) return Step::skip(length);
  return Step::pressed(key->keyCode(), key->shifted ? kModShift : 0, length);
}

InputDecoder::Step InputDecoder::csi(std::string_view bytes) const {
  const std::size_t size = bytes.size();
  if (size == 2) return Step::wait();
  if (bytes[2] == '[') {  // the Linux console's F1 to F5: CSI [ A to CSI [ E
    if (size == 3) return Step::wait();
    if (bytes[3] >= 'A' && bytes[3] <= 'E')
      return Step::pressed(keyF(bytes[3] - 'A' + 1), heldModifiers(), 4);
    return Step::skip(3);
  }
  if (bytes[2] == 'M') {  // legacy mouse: three raw bytes follow
    // Each of them is at least 32; a smaller one is a key of its own, which ends the report.
    for (std::size_t i = 3; i < std::min<std::size_t>(size, 6); ++i)
      if (byteAt(bytes, i) < 0x20) return Step::skip(i);
    if (size < 6) return Step::wait();
    Step step{Step::Kind::Mouse, 6, {}, {}};
    step.mouse = {byteAt(bytes, 3) - 32, byteAt(bytes, 4) - 32L, byteAt(bytes, 5) - 32L, false,
                  true};
    return step;
  }
  std::size_t i = 2;
  char prefix = 0;
  if (bytes[i] >= '<' && bytes[i] <= '?') prefix = bytes[i++];
  const std::size_t parametersStart = i;
  while (i < size && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';' || bytes[i] == ':'))
    ++i;
  const std::size_t parametersEnd = i;
  // rxvt's Shift form of a `CSI n ~` key ends in `$`, a byte that elsewhere leads to the final
  // one: after a lone number, with no marker, it ends the key.
  if (!prefix && i < size && bytes[i] == '$' && i > parametersStart &&
      std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(parametersStart),
                  bytes.begin() + static_cast<std::ptrdiff_t>(i),
                  [](char ch) { return ch >= '0' && ch <= '9'; }))
    return csiFinal(prefix, bytes.substr(parametersStart, i - parametersStart), false, '$', i + 1);
  while (i < size && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;
  // A parameter byte out of its place (after an intermediate, or a marker amid the numbers)
  // makes the sequence no key, but it still runs to its final byte, and all of it goes.
  const bool misplaced = i < size && bytes[i] >= 0x30 && bytes[i] <= 0x3F;
  while (i < size && bytes[i] >= 0x20 && bytes[i] <= 0x3F) ++i;
  if (i > kLongestSequence) return {Step::Kind::Overlong, i, {}, {}};
  if (i == size) return Step::wait();
  const char final = bytes[i];
  if (final < 0x40 || final > 0x7E) return Step::skip(i);  // broken: read the breaker afresh
  if (misplaced) return Step::skip(i + 1);
  return csiFinal(prefix, bytes.substr(parametersStart, parametersEnd - parametersStart),
                  i > parametersEnd, final, i + 1);
}

InputDecoder::Step InputDecoder::csiFinal(char prefix, std::string_view parameterText,
                                          bool intermediates, char final,
                                          std::size_t length) const {
  const std::vector<Parameter> parameters = parseParameters(parameterText);
  if (prefix == '<' && !intermediates && (final == 'M' || final == 'm')) {
    if (parameters.size() != 3) return Step::skip(length);
    Step step{Step::Kind::Mouse, length, {}, {}};
    step.mouse = {static_cast<int>(std::min(parameters[0].value, 255L)), parameters[1].value,
                  parameters[2].value, final == 'm', false};
    return step;
  }
  if (prefix == '?' && final == 'u' && !intermediates) {
    Step step{Step::Kind::Flags, length, {}, {}};
    step.flags = parameterOr(parameters, 0, 0);
    return step;
  }
  if (prefix || intermediates) return Step::skip(length);  // replies, not keys
  if (parameters.size() > 1 && parameters[1].sub == 3)
    return Step::skip(length);  // a key's release, in the kitty form

  // The modifiers: from the parameter when there is one, else those held now.
  auto modifiersAt = [&](std::size_t i) {
    return i < parameters.size() ? modifiersFromParameter(parameters[i].value) : heldModifiers();
  };
  if (const auto ending = tildeEnding(final)) {
    const long number = parameterOr(parameters, 0, kAbsent);
    if (final == '~' && number == 200) return {Step::Kind::PasteStart, length, {}, {}};
    if (final == '~' && number == 27 && parameters.size() >= 3) {
      // It names neither the shifted key nor the base one.
      return keyReportedByCode({parameters[2].value, kAbsent, kAbsent, parameters[1].value},
                               length);
    }
    const auto key = tildeKey(number);
    // rxvt's endings come after the number alone.
    if (!key || parameters.size() > (final == '~' ? 2u : 1u)) return Step::skip(length);
    std::uint8_t modifiers =
        static_cast<std::uint8_t>(key->modifiers | ending->modifiers | modifiersAt(1));
    std::uint16_t plain = key->plain;
    // The console sends F11 and F12 for Shift-F1 and Shift-F2.
    if (shiftStateReader_ && (modifiers & kModAnyShift) && (number == 23 || number == 24))
      plain = keyF(number == 23 ? 1 : 2);
    return Step::pressed(plain, modifiers, length);
  }
  if (final == 'u') {
    const Parameter code = parameters.empty() ? Parameter{} : parameters[0];
    return keyReportedByCode(
        {code.value, code.sub, code.second, parameterOr(parameters, 1, kAbsent)}, length);
  }
  // A cursor position report (`CSI row ; col R`) and the like; F3 with a modifier is row 1 with
  // a column of 2 and up, so row 1 and column 1 is the report.
  if (parameters.size() > 2 || parameterOr(parameters, 0, 1) != 1 ||
      (final == 'R' && parameters.size() == 2 && parameters[1].value < 2))
    return Step::skip(length);
  if (final == 'Z')
    return Step::pressed(kKeyTab, static_cast<std::uint8_t>(modifiersAt(1) | kModShift), length);
  if (const auto arrow = rxvtArrowKey(final))
    return Step::pressed(*arrow, static_cast<std::uint8_t>(modifiersAt(1) | kModShift), length);
  const auto key = letterFinalKey(final);
  if (!key) return Step::skip(length);  // focus reports and sequences of no key
  return Step::pressed(*key, modifiersAt(1), length);
}

InputDecoder::Step InputDecoder::ss3(std::string_view bytes) const {
  std::size_t i = 2;
  long parameter = kAbsent;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && i < 6) {
    parameter = (parameter == kAbsent ? 0 : parameter * 10) + (bytes[i] - '0');
    ++i;
  }
  if (i == bytes.size()) return Step::wait();
  const char final = bytes[i];
  if (final < 0x40 || final > 0x7E) return Step::skip(i);
  const std::uint8_t modifiers =
      parameter == kAbsent ? heldModifiers() : modifiersFromParameter(parameter);
  if (const auto arrow = rxvtArrowKey(final))
    return Step::pressed(*arrow, static_cast<std::uint8_t>(modifiers | kModCtrl), i + 1);
  auto key = applicationKeypadKey(final, static_cast<bool>(shiftStateReader_));
  if (!key) key = letterFinalKey(final);
  if (!key) return Step::skip(i + 1);
  return Step::pressed(*key, modifiers, i + 1);
}

InputDecoder::Step InputDecoder::keyReportedByCode(const CodeReport& report,
                                                   std::size_t length) const {
  const auto key = quorlane::keyReportedByCode(report);
  return key ? Step::pressed(key->plain, key->modifiers, length) : Step::skip(length);
}

void InputDecoder::applyMouse(const MouseReport& report, std::vector<InputEvent>& out) {
  const int cb = report.cb;
  if (report.x < 1 || report.y < 1 || cb < 0 || (cb & 128)) return;  // buttons 8 and up too
  InputEvent event;
  event.x = cellCoordinate(report.x);
  event.y = cellCoordinate(report.y);
  if (cb & 4) event.modifiers |= kModShift;
  if (cb & 8) event.modifiers |= kModAlt;
  if (cb & 16) event.modifiers |= kModCtrl;
  const int button = cb & 3;
  constexpr std::array<std::uint8_t, 3> buttonBits = {kButtonLeft, kButtonMiddle, kButtonRight};

  if (cb & 64) {  // the wheel (4 and 5); the horizontal one (6 and 7) has no use here
    if (report.release || (cb & 32) || button > 1) return;
    event.kind = InputKind::MouseWheel;
    event.wheel = button == 0 ? -1 : 1;
  } else if (cb & 32) {
    event.kind = InputKind::MouseMove;
    if (button == 3) {
      heldButtons_ = 0;
    } else {
      heldButtons_ |= buttonBits[static_cast<std::size_t>(button)];
    }
    if (event.x == lastMouseX_ && event.y == lastMouseY_ && heldButtons_ == lastMoveButtons_)
      return;  // the same cell again
  } else if (button == 3 || report.release) {
    if (button == 3 && !report.legacy) return;
    event.kind = InputKind::MouseRelease;
    // The legacy form does not say which button went up: all of them did.
    heldButtons_ = button == 3 ? std::uint8_t{0}
                               : static_cast<std::uint8_t>(
                                     heldButtons_ & ~buttonBits[static_cast<std::size_t>(button)]);
  } else {
    event.kind = InputKind::MousePress;
    heldButtons_ |= buttonBits[static_cast<std::size_t>(button)];
  }
  event.buttons = heldButtons_;
  lastMouseX_ = event.x;
  lastMouseY_ = event.y;
  lastMoveButtons_ = heldButtons_;
  out.push_back(event);
}

}  // namespace quorlane

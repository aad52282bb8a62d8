/*
 * Builds the output in one pass over the format: plain bytes are copied, and each % starts a
 * directive read as flags, width and kind letter. Parameters are taken in order by a counter that
 * moves only for s, d and c, so %% and unknown directives use none up. Strings, characters and the
 * digits made by `decimal` all reach the output through appendPadded, which fills them to the
 * width.
 */
#include "framework/core/format_string.h"

#include <cstddef>

namespace quorlane {

namespace {

// `text` padded with `pad` to `width` columns, on the right when `left`, else on the left.
void appendPadded(std::string& out, std::string_view text, int width, bool left, char pad) {
  // Text wider than the width is kept whole.
  const std::size_t fill =
      width > static_cast<int>(text.size()) ? static_cast<std::size_t>(width) - text.size() : 0;
  if (!left) out.append(fill, pad);
  out.append(text);
  // Spaces whatever `pad` is, since zeros after a number would change its value.
  if (left) out.append(fill, ' ');
}

std::string decimal(std::int64_t value) {
  std::string digits;
  const bool negative = value < 0;
  // Work in the unsigned range so that the smallest value has a magnitude too.
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // Runs at least once, so 0 gives "0" and not an empty text.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) digits.insert(digits.begin(), '-');
  return digits;
}

}  // namespace

std::string formatString(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  std::size_t next = 0;  // the parameter the next directive takes
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out.push_back(format[i]);
      continue;
    }
    const std::size_t start = i++;
    bool left = false;
    bool zeros = false;
    // Zeros before the width end here: "%05d" sets the flag and leaves 5 as the width.
    for (; i < format.size() && (format[i] == '-' || format[i] == '0'); ++i)
      (format[i] == '-' ? left : zeros) = true;
    int width = 0;
    for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
      width = width * 10 + (format[i] - '0');
    // The format ended inside a directive, which is copied as text: "50%" stays "50%".
    if (i >= format.size()) {
      out.append(format.substr(start));
      break;
    }
    const char kind = format[i];
    if (kind == '%') {
      out.push_back('%');
      continue;
    }
    if (kind != 's' && kind != 'd' && kind != 'c') {
      out.append(format.substr(start, i - start + 1));
      continue;
    }
    // Used up even when its kind does not fit: "%d%s" with a string first shows nothing for %d and
    // gives %s the second parameter.
    const FormatArg* arg = next < args.size() ? &args[next++] : nullptr;
    if (arg == nullptr) continue;
    if (kind == 's') {
      if (const auto* text = std::get_if<std::string_view>(arg))
        appendPadded(out, *text, width, left, ' ');
    } else if (const auto* number = std::get_if<std::int64_t>(arg)) {
      if (kind == 'c') {
        appendPadded(out, std::string(1, static_cast<char>(*number)), width, left, ' ');
      } else {
        std::string digits = decimal(*number);
        // "%05d" with -42 puts out the minus, then "42" padded to 4 columns: "-0042".
        if (zeros && !left && *number < 0 && width > 0) {
          // The sign stays in front of the zeros.
          out.push_back('-');
          appendPadded(out, std::string_view(digits).substr(1), width - 1, false, '0');
        } else {
          appendPadded(out, digits, width, left, zeros && !left ? '0' : ' ');
        }
      }
    }
  }
  return out;
}

std::string formatString(std::string_view format, std::initializer_list<FormatArg> args) {
  return formatString(format, std::span<const FormatArg>(args.begin(), args.size()));
}

}  // namespace quorlane

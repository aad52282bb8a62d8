#include "terminal/key_layout.h"

#include <array>

#include "system/cp866.h"

namespace quorlane {
namespace {

struct Placement {
  std::uint8_t scanCode;
  bool shifted;
};

// The Latin layout for ASCII 0x20 to 0x7E, in code order.
constexpr std::array<Placement, 95> kLatin = {{
    {0x39, false}, {0x02, true},  {0x28, true},  {0x04, true},   // space ! " #
    {0x05, true},  {0x06, true},  {0x08, true},  {0x28, false},  // $ % & '
    {0x0A, true},  {0x0B, true},  {0x09, true},  {0x0D, true},   // ( ) * +
    {0x33, false}, {0x0C, false}, {0x34, false}, {0x35, false},  // , - . /
    {0x0B, false}, {0x02, false}, {0x03, false}, {0x04, false},  // 0 1 2 3
    {0x05, false}, {0x06, false}, {0x07, false}, {0x08, false},  // 4 5 6 7
    {0x09, false}, {0x0A, false}, {0x27, true},  {0x27, false},  // 8 9 : ;
    {0x33, true},  {0x0D, false}, {0x34, true},  {0x35, true},   // < = > ?
    {0x03, true},  {0x1E, true},  {0x30, true},  {0x2E, true},   // @ A B C
    {0x20, true},  {0x12, true},  {0x21, true},  {0x22, true},   // D E F G
    {0x23, true},  {0x17, true},  {0x24, true},  {0x25, true},   // H I J K
    {0x26, true},  {0x32, true},  {0x31, true},  {0x18, true},   // L M N O
    {0x19, true},  {0x10, true},  {0x13, true},  {0x1F, true},   // P Q R S
    {0x14, true},  {0x16, true},  {0x2F, true},  {0x11, true},   // T U V W
    {0x2D, true},  {0x15, true},  {0x2C, true},  {0x1A, false},  // X Y Z [
    {0x2B, false}, {0x1B, false}, {0x07, true},  {0x0C, true},   // \ ] ^ _
    {0x29, false}, {0x1E, false}, {0x30, false}, {0x2E, false},  // ` a b c
    {0x20, false}, {0x12, false}, {0x21, false}, {0x22, false},  // d e f g
    {0x23, false}, {0x17, false}, {0x24, false}, {0x25, false},  // h i j k
    {0x26, false}, {0x32, false}, {0x31, false}, {0x18, false},  // l m n o
    {0x19, false}, {0x10, false}, {0x13, false}, {0x1F, false},  // p q r s
    {0x14, false}, {0x16, false}, {0x2F, false}, {0x11, false},  // t u v w
    {0x2D, false}, {0x15, false}, {0x2C, false}, {0x1A, true},   // x y z {
    {0x2B, true},  {0x1B, true},  {0x29, true},                  // | } ~
}};

// The Russian layout: the key of each letter а to я, in alphabet order.
constexpr std::array<std::uint8_t, 32> kRussianLetters = {
    0x21, 0x33, 0x20, 0x16, 0x26, 0x14, 0x27, 0x19,  // а б в г д е ж з
    0x30, 0x10, 0x13, 0x25, 0x2F, 0x15, 0x24, 0x22,  // и й к л м н о п
    0x23, 0x2E, 0x31, 0x12, 0x1E, 0x1A, 0x11, 0x2D,  // р с т у ф х ц ч
    0x17, 0x18, 0x1B, 0x1F, 0x32, 0x28, 0x34, 0x2C,  // ш щ ъ ы ь э ю я
};
constexpr std::uint8_t kYoKey = 0x29;      // ё and Ё, left of 1
constexpr std::uint8_t kNumeroKey = 0x04;  // № is Shift with 3

// Where the Russian layout puts a CP866 byte of the upper half; scan code 0 for the bytes that
// no key types (box drawing, the Ukrainian letters, signs).
Placement russianPlacement(std::uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return {kRussianLetters[byte - 0x80], true};        // А to Я
  if (byte >= 0xA0 && byte <= 0xAF) return {kRussianLetters[byte - 0xA0], false};       // а to п
  if (byte >= 0xE0 && byte <= 0xEF) return {kRussianLetters[byte - 0xE0 + 16], false};  // р to я
  if (byte == 0xF0) return {kYoKey, true};
  if (byte == 0xF1) return {kYoKey, false};
  if (byte == 0xFC) return {kNumeroKey, true};
  return {0, false};
}

}  // namespace

std::optional<TypedKey> typedKeyFor(char32_t character) {
  if (character < 0x20 || character == 0x7F) return std::nullopt;
  if (character < 0x7F) {
    const Placement place = kLatin[character - 0x20];
    return TypedKey{static_cast<std::uint8_t>(character), place.scanCode, place.shifted};
  }
  const auto byte = unicodeToCp866(character);
  if (!byte || *byte < 0x80) return std::nullopt;
  const Placement place = russianPlacement(*byte);
  return TypedKey{*byte, place.scanCode, place.shifted};
}

}  // namespace quorlane

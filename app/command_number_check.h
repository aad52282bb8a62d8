// The checks that keep command numbers apart, over the command headers of every layer: no two
// commands share a number, each lies in the ranges its header gives, and no two headers' ranges
// meet, so a number that is free in a header's own ranges meets no command of another layer.
// They are constexpr: command_number_check.cpp runs them on the program's commands as it
// compiles. Each finds the first number at fault, or kNoCommandNumber.
#pragma once

#include <cstdint>
#include <span>

#include "framework/core/commands.h"

namespace quorlane {

// One header's commands and the ranges they are numbered in.
struct CommandHeader {
  std::span<const std::uint16_t> commands;
  std::span<const CommandRange> ranges;
};

// What the checks find when all is well.
inline constexpr int kNoCommandNumber = -1;

constexpr bool rangesHold(std::span<const CommandRange> ranges, int number) {
  for (const CommandRange& range : ranges)
    if (number >= range.first && number <= range.last) return true;
  return false;
}

// The first number that two commands share.
constexpr int sharedCommandNumber(std::span<const CommandHeader> headers) {
  const auto numbered = [&](int number) {
    int count = 0;
    for (const CommandHeader& header : headers)
      for (const std::uint16_t command : header.commands)
        if (command == number) ++count;
    return count;
  };
  for (const CommandHeader& header : headers)
    for (const std::uint16_t command : header.commands)
      if (numbered(command) > 1) return command;
  return kNoCommandNumber;
}

// The first command that lies outside its header's ranges.
constexpr int strayCommandNumber(std::span<const CommandHeader> headers) {
  for (const CommandHeader& header : headers)
    for (const std::uint16_t command : header.commands)
      if (!rangesHold(header.ranges, command)) return command;
  return kNoCommandNumber;
}

// The first number that the ranges of two headers both hold.
constexpr int sharedRangeNumber(std::span<const CommandHeader> headers) {
  for (const CommandHeader& header : headers)
    for (const CommandHeader& other : headers)
      if (&other != &header)
        for (const CommandRange& range : header.ranges)
          for (int number = range.first; number <= range.last; ++number)
            if (rangesHold(other.ranges, number)) return number;
  return kNoCommandNumber;
}

}  // namespace quorlane

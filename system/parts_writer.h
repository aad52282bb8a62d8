// Writing a text given as parts (the bytes in front of an editor's gap and behind it), each
// byte at its place in the file, through the save's own write call, and reading it back.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "system/file_status.h"
#include "system/save_calls.h"

namespace quorlane {

// The error number of a write or read that stopped: its own, or EIO where it stopped short
// without one; 0 when it moved every byte.
int errorNumberOf(const IoOutcome& outcome);

// The length of `parts` one after the other.
std::int64_t totalLength(std::span<const std::string_view> parts);

// Writes the bytes of the concatenated `parts` that lie from `from` up to `to` into the file
// `descriptor`, each at its place; the outcome counts the bytes written.
IoOutcome writeParts(const SaveCalls& calls, int descriptor,
                     std::span<const std::string_view> parts, std::int64_t from, std::int64_t to);

// Reads the bytes from `from` up to `to` of the flushed file `descriptor` back from its file
// system, not from the memory that caches it, and compares them with those of the concatenated
// `parts` there: 0 when the file holds them, else the read's error number, or EIO where the
// file ends early or holds other bytes.
int readBackParts(int descriptor, std::span<const std::string_view> parts, std::int64_t from,
                  std::int64_t to);

}  // namespace quorlane

// The low-level calls on a terminal's file descriptor that every path of the real backend shares,
// the signal handlers included: so each of them is async-signal-safe and allocates nothing.
#pragma once

#include <termios.h>

#include <cstddef>

namespace quorlane {

// Writes all `length` bytes to `fd`, retrying after a signal and after a short write; on a
// non-blocking descriptor that is full, waits up to `waitMs` for room each time (a negative wait
// has no limit). False when the descriptor failed or stayed full.
bool writeAll(int fd, const char* data, std::size_t length, int waitMs);

// Sets the terminal's modes at once, retrying after a signal. False when the call failed.
bool setTerminalModes(int fd, const termios& modes);

// Reads the terminal's modes, retrying after a signal. False when the call failed.
bool getTerminalModes(int fd, termios& modes);

// The terminal's size in columns and rows. False when the call failed or the terminal does not
// know its size (both zero, as on a fresh pseudo-terminal).
bool readWindowSize(int fd, int& columns, int& rows);

// The raw modes built from `normal`: every key, Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-Q, Ctrl-V, Ctrl-O
// and Ctrl-\ included, reaches the program as its byte, a read returns as soon as one byte is
// there, and output goes out unchanged.
termios rawModesFrom(const termios& normal);

}  // namespace quorlane

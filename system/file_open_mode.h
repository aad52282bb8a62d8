// The file-open mode: how the file service opens an existing file, numbered as the DOS file
// modes are. The mode in force belongs to the program state (system/program_state.h).
#pragma once

#include <cstdint>

namespace quorlane {

enum class FileOpenMode : std::uint8_t {
  ReadOnly = 0,
  WriteOnly = 1,
  ReadWrite = 2,
};

}  // namespace quorlane

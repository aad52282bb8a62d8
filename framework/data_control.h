// A control that carries data in its dialog's record: the dialog hands each such control, in
// the order the controls were inserted, its part of the record to load and to read back.
#pragma once

#include <cstddef>

namespace quorlane {

class DataControl {
 public:
  virtual ~DataControl() = default;
  // The bytes the control takes in the record.
  virtual std::size_t dataSize() const = 0;
  // Writes the control's data to `record` (dataSize bytes).
  virtual void getData(void* record) const = 0;
  // Takes the control's data from `record` (dataSize bytes).
  virtual void setData(const void* record) = 0;
};

}  // namespace quorlane

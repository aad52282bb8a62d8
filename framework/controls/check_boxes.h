// Check boxes: item n stands for bit n of the 16-bit value, shown as " [X] " when set. Pressing
// a box flips its bit only; the bits that have no box keep whatever the record brought in.
#pragma once

#include "framework/controls/cluster.h"

namespace quorlane {

class CheckBoxes : public Cluster {
 public:
  using Cluster::Cluster;

  bool mark(int item) const override;
  void press(int item) override;
  void draw() override;
};

}  // namespace quorlane

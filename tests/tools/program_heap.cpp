// The accessories' tests run on an object heap of the size the program gives it, 3072
// paragraphs (48 KiB), so the free figure has the digits it has in the program. The bound must
// be set before anything reaches the heap, hence at static initialisation.
#include "system/object_heap.h"

namespace quorlane::testing {
namespace {

constexpr std::size_t kProgramHeapParagraphs = 3072;

const bool kHeapBounded = [] {
  setMaxHeapParagraphs(kProgramHeapParagraphs);
  return true;
}();

}  // namespace
}  // namespace quorlane::testing

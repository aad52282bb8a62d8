// The accessories' tests run on an object heap of the size the program gives it, 3072
// paragraphs (48 KiB), so the free figure has the digits it has in the program. It is set
// before the first test, at static initialisation.
#include "tests/framework/framework_fixture.h"

namespace quorlane::testing {
namespace {

constexpr std::size_t kProgramHeapParagraphs = 3072;

const bool kHeapBounded = [] {
  testHeapParagraphs = kProgramHeapParagraphs;
  return true;
}();

}  // namespace
}  // namespace quorlane::testing

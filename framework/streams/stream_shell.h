// The tag of the constructors that make an object as a shell for its loader: the object with
// nothing yet of what its stored form brings (its views, its values), so that loading makes no
// view twice and starts nothing that the stored object did not.
#pragma once

namespace quorlane {

struct StreamShell {};

}  // namespace quorlane

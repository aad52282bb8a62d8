// The registration of the program's stream types, layer by layer.
#include "app/program_stream_types.h"

#include "editor/editor_streams.h"
#include "framework/streams/framework_stream_types.h"
#include "tools/tools_streams.h"

namespace quorlane {

void registerProgramStreamTypes(const Clock& clock) {
  registerFrameworkStreamTypes();
  registerToolsStreamTypes(clock);
  registerEditorStreamTypes();
}

}  // namespace quorlane

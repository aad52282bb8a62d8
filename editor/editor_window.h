// The window of one file editor: the frame with the editor inside, the two scroll bars on the
// right and bottom frame lines and the position indicator at the left of the bottom line, all
// hidden until the editor becomes active. Its title tells the clipboard, a named file and a new
// text apart; closing the clipboard's window only hides it.
#pragma once

#include <string>
#include <string_view>

#include "editor/file_editor_view.h"
#include "framework/streams/stream_shell.h"
#include "framework/windows/window.h"

namespace quorlane {

// The smallest editor window.
inline constexpr Point kMinEditorWindowSize{23, 6};

class EditorWindow : public Window {
 public:
  // A window at `bounds` whose editor reads the file `name` (none when empty); `windowNumber` goes
  // to the frame as it is. Whether the file was read is answered by valid(CmdValidityCheck).
  EditorWindow(const Rect& bounds, std::string_view name, int windowNumber,
               BufferAllocator& allocator = bufferAllocator());
  // A window without the editor and its bars, for the stream loader to read its views into.
  EditorWindow(const Rect& bounds, StreamShell);

  // The window's own handling, then the frame drawn again when the file name changed.
  void handleEvent(Event& event) override;
  // The window's limits with the width at least 23.
  void sizeLimits(Point& min, Point& max) const override;
  // Hides the clipboard's window; closes any other as a window closes.
  void close() override;
  // The clipboard's name, the banner for a named file, or the new-file text.
  std::string windowTitle(int maxLength) const override;

  // The editor inside, a subview; it refers to the bars and the indicator, subviews too.
  FileEditorView* editor = nullptr;
};

}  // namespace quorlane

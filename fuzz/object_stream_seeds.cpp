// The seeds of the object-stream target: the stored forms of the program's windows as a user
// meets them, written into a directory by the target's seed mode (see object_stream_fuzz.cpp).
#include "fuzz/object_stream_seeds.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor_window.h"
#include "editor/embedded_editor.h"
#include "editor/position_indicator.h"
#include "framework/controls/scroll_bar.h"
#include "framework/streams/object_stream.h"
#include "framework/windows/background.h"
#include "framework/windows/desktop.h"
#include "framework/windows/window.h"
#include "system/cp866.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/streams/stream_test_support.h"
#include "tools/calculator_dialog.h"
#include "tools/calculator_display.h"
#include "tools/calendar_window.h"

namespace quorlane::fuzzing {

namespace {

// A window holding an editor of `Editor` with its two bars and indicator, the editor focused.
template <class Editor>
Window* windowWithEditor(const Rect& bounds, std::string_view title, std::uint16_t storage,
                         std::string_view text) {
  auto* window = new Window(bounds, title, 2);
  const Rect inside = window->getExtent().grow(-1, -1);
  auto* hBar = new ScrollBar(Rect(18, inside.b.y, inside.b.x - 2, inside.b.y + 1));
  auto* vBar = new ScrollBar(Rect(inside.b.x, 1, inside.b.x + 1, inside.b.y - 1));
  auto* indicator = new PositionIndicator(Rect(2, inside.b.y, 16, inside.b.y + 1));
  for (View* view :
       {static_cast<View*>(hBar), static_cast<View*>(vBar), static_cast<View*>(indicator)})
    window->insert(view);
  auto* editor = new Editor(inside, hBar, vBar, indicator, storage);
  window->insert(editor);
  editor->insertText(text.data(), static_cast<std::uint16_t>(text.size()), false);
  return window;
}

}  // namespace

bool writeObjectStreamSeeds(testing::FrameworkHarness& harness, const std::string& directory,
                            const std::string& seedFileDirectory, const Clock& clock) {
  Application& app = harness.app;
  std::vector<std::pair<std::string, View*>> seeds;

  auto* letter = new EditorWindow(Rect(2, 1, 60, 18), seedFileDirectory + kSeedFileName, 1);
  app.desktop->insert(letter);
  letter->editor->setSelection(6, 14, false);
  // Stored by its name alone, so that the seed does not name one scratch directory.
  letter->editor->fileName.assign(kSeedFileName);
  seeds.emplace_back("editor-window", letter);
  seeds.emplace_back("editor-window-untitled", new EditorWindow(Rect(10, 4, 70, 20), "", 2));
  seeds.emplace_back("embedded-editor",
                     windowWithEditor<EmbeddedEditor>(Rect(5, 2, 50, 14), "Notes", 120,
                                                      "Two lines\r\n\tof embedded text"));
  // A desktop with its background and a window holding a plain editor.
  auto* desktop = new Desktop(Rect(0, 1, 80, 24));
  desktop->insert(windowWithEditor<EditorView>(Rect(0, 0, 40, 12), "Plain", 64, "plain"));
  seeds.emplace_back("desktop", desktop);
  auto* calculator = new CalculatorDialog();
  for (const char key : std::string_view("12*3.5"))
    calculator->display->calcKey(static_cast<std::uint8_t>(key));
  seeds.emplace_back("calculator", calculator);
  seeds.emplace_back("calendar", new CalendarWindow(clock));
  seeds.emplace_back("dialog", testing::sampleDialog());
  app.flushScreen();

  bool written = true;
  for (const auto& [name, view] : seeds) {
    const StoreOutcome stored = storeObject(view);
    const std::string path = directory + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    written = written && stored.ok() && file != nullptr &&
              std::fwrite(stored.bytes.data(), 1, stored.bytes.size(), file) == stored.bytes.size();
    if (file != nullptr) written = std::fclose(file) == 0 && written;
    if (view->owner != nullptr)
      view->owner->destroy(view);
    else
      delete view;
  }
  return written;
}

}  // namespace quorlane::fuzzing

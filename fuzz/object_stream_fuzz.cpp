// Fuzzes the object-stream loader. The input is the bytes of a stream; it is loaded with every
// type the program registers at start, in the program state of a test application on the
// headless terminal.
//
// A refused stream gives no object and leaves nothing behind: the object heap and the text
// blocks as they were, no question asked, no file made. An accepted one gives an object that is
// whole: every subview owned by its group, every editor's buffer sound and its bars and
// indicator its siblings. When it passes the validity check a new view must pass, it stores
// again, what it stores loads, and that copy stores the same bytes; then it is shown on the
// desktop, takes clicks on it and its subviews, a few keys and terminal resizes, its editors
// still sound and those on the screen unlocked, and once it is destroyed the heap and the text
// blocks are as they were.
//
// A loaded file editor reads its file by name and makes an empty one when the name is free. The
// target keeps a scratch directory of its own (removed at exit, or by the next run after a
// finding) holding only kSeedFileName, and every loaded name is made one in that directory: a
// name there stays, any other has its slashes made underscores and goes there, cut to what a
// stored name can hold. What a load made there is checked to be an empty file; after each input
// the directory is brought back to the seed file alone (a loaded button's command may have
// saved a text). A loaded button may also start the user's shell: SHELL is set to /bin/true.
//
// With QUORLANE_FUZZ_WRITE_SEEDS=DIR the target writes its seeds into DIR and exits.
#include <dirent.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "app/program_stream_types.h"
#include "editor/editor_dialog_hook.h"
#include "editor/editor_globals.h"
#include "editor/editor_streams.h"
#include "editor/editor_view.h"
#include "editor/file_editor_view.h"
#include "editor/position_indicator.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/group.h"
#include "framework/streams/object_stream.h"
#include "framework/streams/stream_registry.h"
#include "framework/windows/window.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/object_stream_seeds.h"
#include "terminal/key_codes.h"
#include "tests/editor/editor_fixture.h"
#include "tests/framework/framework_fixture.h"
#include "tests/tools/test_clock.h"

namespace quorlane::fuzzing {
namespace {

constexpr int kScreenWidth = 80;
constexpr int kScreenHeight = 25;
constexpr std::size_t kMostClicks = 8;  // on a shown object: its middle, then its subviews' middles
// What the seeds' file editor reads, kept in the scratch directory as it is.
constexpr std::string_view kSeedText = "Dear reader,\r\n\tthe text\r\nends here.";

// The scratch directory's absolute name, with a slash at the end; removed at exit.
std::string gScratch;
// The scratch directories' names start so, then the process's number and a dash.
constexpr std::string_view kScratchPrefix = "quorlane-fuzz-streams-";
// The longest name a stored file editor can hold.
constexpr std::size_t kLongestStoredName = 255;

void removeTree(const std::string& path) {
  (void)::nftw(
      path.c_str(),
      [](const char* name, const struct stat*, int, struct FTW*) { return ::remove(name); }, 16,
      FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
}

void removeScratch() {
  removeTree(gScratch);
}

// A run that stopped on a finding leaves its directory behind: those of processes that are gone
// are removed.
void removeAbandonedScratch(const std::string& base) {
  DIR* dir = ::opendir(base.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> abandoned;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(kScratchPrefix)) continue;
    const long owner = std::strtol(entry->d_name + kScratchPrefix.size(), nullptr, 10);
    if (owner > 0 && ::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH)
      abandoned.push_back(base + "/" + std::string(name));
  }
  ::closedir(dir);
  for (const std::string& path : abandoned) removeTree(path);
}

bool writeSeedFile() {
  std::FILE* file = std::fopen((gScratch + kSeedFileName).c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(kSeedText.data(), 1, kSeedText.size(), file) == kSeedText.size();
  return std::fclose(file) == 0 && written;
}

void makeScratch() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  removeAbandonedScratch(base);
  std::string pattern =
      base + "/" + std::string(kScratchPrefix) + std::to_string(::getpid()) + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) fail("cannot make the scratch directory " + pattern);
  gScratch = pattern + "/";
  static_cast<void>(std::atexit(removeScratch));
  // A loaded button may carry any command, the one that starts the user's shell among them: the
  // shell started is one that ends at once.
  if (::setenv("SHELL", "/bin/true", 1) != 0) fail("cannot set SHELL");
  if (!writeSeedFile()) fail("cannot write the seed file");
}

// What the scratch directory holds beside the seed file, by absolute name.
std::vector<std::string> scratchFilesMade() {
  DIR* dir = ::opendir(gScratch.c_str());
  if (dir == nullptr) fail("cannot read the scratch directory");
  std::vector<std::string> made;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name != kSeedFileName) made.push_back(gScratch + name);
  }
  ::closedir(dir);
  return made;
}

// After a load: the seed file as it was, and beside it only empty files, or nothing at all
// after a refusal.
void checkScratch(bool refused) {
  for (const std::string& name : scratchFilesMade()) {
    struct stat info {};
    check(::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0,
          [&] { return "loading made \"" + name + "\", which is no empty file"; });
    check(!refused, [&] { return "a refused stream made the file \"" + name + "\""; });
  }
  struct stat info {};
  check(::stat((gScratch + kSeedFileName).c_str(), &info) == 0 &&
            static_cast<std::size_t>(info.st_size) == kSeedText.size(),
        [] { return std::string("loading changed the seed file"); });
}

// Brings the scratch directory back to the seed file alone, with its text: a loaded editor may
// have been saved by a command of a loaded button.
void tidyScratch() {
  for (const std::string& name : scratchFilesMade())
    if (::remove(name.c_str()) != 0) fail("cannot remove " + name);
  if (!writeSeedFile()) fail("cannot write the seed file");
}

// `name` as one in the scratch directory.
std::string confined(std::string name) {
  if (name.starts_with(gScratch) && name.find('/', gScratch.size()) == std::string::npos)
    return name;
  std::replace(name.begin(), name.end(), '/', '_');
  return gScratch + name.substr(0, kLongestStoredName - gScratch.size());
}

// The program's registration, the file editor's load wrapped so that the name it reads is one
// in the scratch directory.
void registerTypes(const Clock& clock) {
  registerProgramStreamTypes(clock);
  StreamRegistry& registry = streamRegistry();
  const StreamRegistry::Entry* entry = registry.byNumber(kStreamFileEditorView);
  if (entry == nullptr) fail("the file editor is not registered");
  StreamRegistry::Load load = entry->load;
  const bool replaced = registry.add(
      kStreamFileEditorView, typeid(FileEditorView), entry->store, [load](StreamReader& reader) {
        std::unique_ptr<View> view = load(reader);
        if (auto* editor = dynamic_cast<FileEditorView*>(view.get()); editor != nullptr) {
          editor->fileName.assign(confined(std::string(editor->fileName)));
        }
        return view;
      });
  if (!replaced) fail("the file editor's load was not replaced");
}

// Every view of the tree under `view`, `view` first.
void collect(View* view, std::vector<View*>& into) {
  into.push_back(view);
  if (const auto* group = dynamic_cast<const Group*>(view); group != nullptr)
    for (View* sub : group->subviews()) collect(sub, into);
}

class Session {
 public:
  Session() {
    registerTypes(clock_);
    editorGlobals().EditorDialogHook = [](std::uint16_t, void*) -> std::uint16_t {
      ++questions_;
      return CmdCancel;
    };
    questions_ = 0;
  }

  void run(std::span<const std::uint8_t> bytes) {
    const std::size_t heapFree = objectHeap().freeBytes();
    const std::size_t blocksUsed = bufferAllocator().usedBytes();
    LoadOutcome loaded = loadObject({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (!loaded.ok()) {
      check(loaded.object == nullptr,
            [] { return std::string("a refused stream gave an object"); });
      checkNothingLeft(heapFree, blocksUsed, "a refused stream");
      check(questions_ == 0, [] { return std::string("a refused stream asked the user"); });
      checkScratch(true);
      return;
    }
    checkScratch(false);
    if (loaded.object != nullptr) {
      checkWhole(*loaded.object, false);
      // As the program takes a new view: one that lacks its storage is destroyed here.
      std::unique_ptr<View> object = harness_.app.desktop->validView(std::move(loaded.object));
      if (object != nullptr) {
        checkStoresAgain(*object);
        show(std::move(object));
      }
    }
    checkNothingLeft(heapFree, blocksUsed, "a destroyed object");
    tidyScratch();
  }

 private:
  void checkNothingLeft(std::size_t heapFree, std::size_t blocksUsed, const char* what) const {
    check(objectHeap().freeBytes() == heapFree, [&] {
      return std::string(what) + " left " + std::to_string(heapFree - objectHeap().freeBytes()) +
             " bytes of the object heap taken";
    });
    check(bufferAllocator().usedBytes() == blocksUsed,
          [&] { return std::string(what) + " left a text block behind"; });
  }

  // Owners, editors and their siblings as a built object has them; with `shown`, an editor on
  // the screen is no longer locked.
  static void checkWhole(View& object, bool shown) {
    std::vector<View*> views;
    collect(&object, views);
    for (View* view : views) {
      if (const auto* group = dynamic_cast<const Group*>(view); group != nullptr)
        for (const View* sub : group->subviews())
          check(sub->owner == group, [] { return std::string("a subview of another owner"); });
      const auto* editor = dynamic_cast<const EditorView*>(view);
      if (editor == nullptr || !editor->bufferValid) continue;
      if (const ::testing::AssertionResult held = testing::invariantsHold(*editor); !held)
        fail(std::string("a loaded editor: ") + held.message());
      for (const View* sibling : {static_cast<const View*>(editor->hScrollBar),
                                  static_cast<const View*>(editor->vScrollBar),
                                  static_cast<const View*>(editor->indicator)})
        check(sibling == nullptr || (sibling != editor && sibling->owner == editor->owner),
              [] { return std::string("an editor names a view that is not its sibling"); });
      check(!shown || !editor->exposed() || editor->lockDepth == 0,
            [] { return std::string("an editor on the screen is still locked"); });
    }
  }

  // An accepted object stores; that loads, and the copy stores the same bytes.
  static void checkStoresAgain(const View& object) {
    const StoreOutcome first = storeObject(&object);
    check(first.ok(), [&] {
      return "a loaded object does not store: status " + std::to_string(int(first.status));
    });
    LoadOutcome again = loadObject(first.bytes);
    // The heap may have no room for a second copy.
    if (again.status == StreamStatus::OutOfMemory) return;
    check(again.ok() && again.object != nullptr, [&] {
      return "what a loaded object stored is refused: status " + std::to_string(int(again.status));
    });
    const StoreOutcome second = storeObject(again.object.get());
    check(second.ok() && second.bytes == first.bytes, [&] {
      const auto [differs, _] = std::mismatch(first.bytes.begin(), first.bytes.end(),
                                              second.bytes.begin(), second.bytes.end());
      return "a loaded copy stores other bytes than the object it came from, from byte " +
             std::to_string(differs - first.bytes.begin()) + " of " +
             std::to_string(first.bytes.size());
    });
  }

  // On the desktop: drawn, a few keys, clicks and resizes, then destroyed.
  void show(std::unique_ptr<View> object) {
    Desktop& desktop = *harness_.app.desktop;
    View* view = nullptr;
    if (dynamic_cast<Window*>(object.get()) != nullptr) {
      view = harness_.app.insertWindow(
          std::unique_ptr<Window>(static_cast<Window*>(object.release())));
      if (view == nullptr) return;
    } else {
      view = object.release();
      desktop.insert(view);
      view->select();
    }
    harness_.app.flushScreen();
    const auto present = [&] { return desktop.indexOf(view) >= 0; };
    if (present()) checkWhole(*view, true);
    // The middle of the object and of its first subviews, taken before any click changes them.
    const auto middleOf = [](const View& v) { return v.makeGlobal({v.size.x / 2, v.size.y / 2}); };
    const Point middle = middleOf(*view);
    std::vector<Point> clicks = {middle};
    if (const auto* group = dynamic_cast<const Group*>(view); group != nullptr)
      for (const View* sub : group->subviews())
        if (clicks.size() < kMostClicks) clicks.push_back(middleOf(*sub));
    for (const Point at : clicks)
      if (present()) harness_.click(at.x, at.y);
    for (const std::uint16_t key : {kKeyRight, kKeyDown, std::uint16_t{' '}, std::uint16_t{'x'},
                                    kKeyEnter, kKeyBackspace, kKeyEnd, kKeyTab})
      if (present()) harness_.key(key);
    if (present()) {
      harness_.terminal.pushWheel(middle.x, middle.y, 1);
      harness_.terminal.pushResize(kScreenWidth / 2, kScreenHeight / 2);
      harness_.drain();
      harness_.terminal.pushResize(kScreenWidth, kScreenHeight);
      harness_.drain();
    }
    if (present()) checkWhole(*view, true);
    if (present()) harness_.key(kKeyEsc);
    if (present()) desktop.destroy(view);
    harness_.app.flushScreen();
  }

  testing::TestClock clock_;  // the calendars' today; it outlives the harness's state
  testing::FrameworkHarness harness_{kScreenWidth, kScreenHeight};
  static inline int questions_ = 0;  // the editors' questions to the user so far
};

}  // namespace
}  // namespace quorlane::fuzzing

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace quorlane::fuzzing;
  makeScratch();
  const char* seeds = std::getenv("QUORLANE_FUZZ_WRITE_SEEDS");
  if (seeds != nullptr) {
    bool written = false;
    {
      quorlane::testing::TestClock clock;
      quorlane::testing::FrameworkHarness harness(kScreenWidth, kScreenHeight);
      registerTypes(clock);
      written = writeObjectStreamSeeds(harness, seeds, gScratch, clock);
    }
    std::exit(written ? 0 : 1);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorlane::fuzzing::Session session;
  session.run({data, size});
  return 0;
}

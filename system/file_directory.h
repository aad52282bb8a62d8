// The directory where a file itself lies, behind any symbolic links, opened once for a save:
// the copies beside the file are made and named there, on the file's own file system, and it is
// what is flushed so that a new name outlives a crash as the data does.
#pragma once

#include <string>

#include "system/file_handle.h"
#include "system/save_calls.h"

namespace quorlane {

class FileDirectory {
 public:
  // Opens the directory of the file `file` (the name itself where it leads nowhere yet): for
  // reading where the user may read it, else only to name things in it.
  explicit FileDirectory(const std::string& file);
  // Opens the directory `directory` itself, without following a link of the name `base` in it,
  // for a file of that name there.
  FileDirectory(const std::string& directory, const std::string& base);

  // The open directory; -1 when it could not be opened.
  int descriptor() const { return directory_.descriptor(); }
  // The directory's name and the file's own name in it.
  const std::string& path() const { return path_; }
  const std::string& base() const { return base_; }
  // `leaf` in the directory, as a name that can be shown and opened.
  std::string nameOf(const std::string& leaf) const;

  // Flushes the directory: 0, also where it cannot be flushed (a directory the user may not
  // read, a file system that cannot flush one), or the error number of the open or the flush.
  int flush(const SaveCalls& calls) const;

 private:
  void openDirectory();

  FileHandle directory_;   // the open directory, or empty
  int openError_ = 0;      // why it could not be opened; 0 when it is open
  bool readable_ = false;  // opened for reading, so that it can be flushed
  std::string path_;       // the directory's name
  std::string base_;       // the file's own name in it
};

}  // namespace quorlane

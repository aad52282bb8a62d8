#include "system/file_name_encoding.h"

#include "system/cp866.h"

namespace quorlane {

std::string displayFileName(std::string_view systemName) {
  return utf8ToCp866(systemName, kNameSubstitute);
}

std::string systemFileName(std::string_view shownName) {
  return cp866ToUtf8(shownName);
}

}  // namespace quorlane

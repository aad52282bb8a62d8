// File names between the system's encoding (UTF-8) and the screen's (CP866). A name that CP866
// cannot show is shown with a substitute; whoever shows such a name keeps its real bytes too, so
// that choosing it opens that very file.
#pragma once

#include <string>
#include <string_view>

namespace quorlane {

// What stands for a character that CP866 cannot show. It is a wildcard, so a shown name that
// holds it can never be taken back as the name of another file.
inline constexpr char kNameSubstitute = '?';

// A system name as the screen shows it.
std::string displayFileName(std::string_view systemName);
// A name typed on the screen, for the system.
std::string systemFileName(std::string_view shownName);

}  // namespace quorlane

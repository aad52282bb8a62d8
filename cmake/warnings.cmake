# Warnings for every target of the project. -Wconversion matters here: texts are measured in
# 16-bit offsets, and a silent narrowing from int is exactly the fault it reports.
add_library(quorlane_warnings INTERFACE)
target_compile_options(quorlane_warnings INTERFACE
  -Wall -Wextra -Wpedantic
  -Wconversion -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wimplicit-fallthrough -Wcast-qual -Wformat=2 -Wundef)
# GCC 12 at -O2 warns of overlapping copies inside std::string's own assign (GCC bug 105329), in
# every build that optimises: a false report that would bury real ones.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(quorlane_warnings INTERFACE -Wno-restrict)
endif()
if(QUORLANE_WERROR)
  target_compile_options(quorlane_warnings INTERFACE -Werror)
endif()

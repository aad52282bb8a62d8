# Warnings for every target of the project. -Wconversion matters here: texts are measured in
# 16-bit offsets, and a silent narrowing from int is exactly the fault it reports.
add_library(quorlane_warnings INTERFACE)
target_compile_options(quorlane_warnings INTERFACE
  -Wall -Wextra -Wpedantic
  -Wconversion -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wimplicit-fallthrough -Wcast-qual -Wformat=2 -Wundef)
if(QUORLANE_WERROR)
  target_compile_options(quorlane_warnings INTERFACE -Werror)
endif()

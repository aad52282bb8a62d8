# The fuzz build: every library compiled with libFuzzer's coverage hooks, AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets of fuzz/ linked with libFuzzer's driver. It
# needs clang (libFuzzer is clang's); the normal build and the tests stay on the default
# compiler, in a configuration of their own.
if(QUORLANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUORLANE_FUZZ needs clang (libFuzzer): configure with "
                        "-DCMAKE_CXX_COMPILER=clang++-19 in a build directory of its own")
  endif()
  if(QUORLANE_SANITIZE OR QUORLANE_TESTS OR QUORLANE_BENCH)
    message(FATAL_ERROR "QUORLANE_FUZZ is a configuration of its own: turn QUORLANE_SANITIZE, "
                        "QUORLANE_TESTS and QUORLANE_BENCH off")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  # clang's -Wconversion takes in sign changes, which g++'s leaves out in C++; the tree is kept
  # to g++'s, and the fuzz build's log to what that reports.
  target_compile_options(quorlane_warnings INTERFACE -Wno-sign-conversion)
endif()

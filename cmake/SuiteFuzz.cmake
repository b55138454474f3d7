# Fuzz targets for every reader of files or the wire.
#
# suite_add_fuzz(<name> SOURCES <file>... LINK <target>... CORPUS <dir>)
#   <file> defines  extern "C" int LLVMFuzzerTestOneInput(const uint8_t *, size_t)
#   (and may define LLVMFuzzerInitialize).  <dir> holds the seed inputs.
#
# With -DFUZZ=ON (clang): everything is built with
# -fsanitize=fuzzer-no-link,address,undefined, fuzz_<name> is a libFuzzer
# program, and the ctest fuzz_<name> (label "fuzz") runs it for
# SUITE_FUZZ_SECONDS seconds from the seeds.  The target fuzz_all builds
# just the fuzz programs.
#
# In every other build fuzz_<name> links a small driver
# (tests/support/fuzz_replay_main.cpp) and the ctest fuzz_<name>_replay
# runs the target over the seeds and fixed truncations and byte changes of
# them, so the ordinary and sanitizer builds replay the corpus too.
option(FUZZ "Build the fuzz targets with libFuzzer (needs clang)" OFF)
set(SUITE_FUZZ_SECONDS 5 CACHE STRING "Seconds each libFuzzer target runs in the test")
# A fixed seed makes the test run the same inputs on every machine (as far
# as its seconds reach), so a failure in CI can be reproduced; set another
# (or 0 for a fresh one each run) to explore further.
set(SUITE_FUZZ_SEED 1 CACHE STRING "libFuzzer seed of the fuzz tests (0: random)")

if(FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "-DFUZZ=ON needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-fsanitize=fuzzer-no-link,address,undefined>
    $<$<COMPILE_LANGUAGE:C,CXX>:-fno-omit-frame-pointer>)
  add_link_options(-fsanitize=address,undefined)
endif()
# Libraries that do not build with clang yet: libnumera's per-level SIMD
# files choose their instruction sets with GCC's target pragma.  Fuzz
# targets that link them run only as corpus replays in the GCC builds.
set(SUITE_FUZZ_NOT_UNDER_CLANG numera numera_static)
if(NOT TARGET fuzz_all)
  add_custom_target(fuzz_all)
endif()

function(suite_add_fuzz name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LINK" ${ARGN})
  if(NOT IS_ABSOLUTE "${F_CORPUS}")
    set(F_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/${F_CORPUS})
  endif()
  if(FUZZ)
    foreach(l IN LISTS F_LINK)
      if(l IN_LIST SUITE_FUZZ_NOT_UNDER_CLANG)
        message(STATUS "fuzz_${name}: ${l} does not build with clang; replayed in the GCC builds only")
        return()
      endif()
    endforeach()
    add_executable(fuzz_${name} EXCLUDE_FROM_ALL ${F_SOURCES})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${name} PRIVATE ${F_LINK})
    target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
    add_dependencies(fuzz_all fuzz_${name})
    set(work ${CMAKE_CURRENT_BINARY_DIR}/fuzz_${name}.work)
    file(MAKE_DIRECTORY ${work}/corpus)
    add_test(NAME fuzz_${name}
      COMMAND fuzz_${name} -max_total_time=${SUITE_FUZZ_SECONDS} -seed=${SUITE_FUZZ_SEED} -timeout=10
        -rss_limit_mb=2048 -print_final_stats=1 ${work}/corpus ${F_CORPUS}
      WORKING_DIRECTORY ${work})
    set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz)
  else()
    add_executable(fuzz_${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
    target_link_libraries(fuzz_${name} PRIVATE ${F_LINK})
    target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
    add_test(NAME fuzz_${name}_replay COMMAND fuzz_${name} ${F_CORPUS})
    set_tests_properties(fuzz_${name}_replay PROPERTIES LABELS fuzz_replay)
  endif()
endfunction()

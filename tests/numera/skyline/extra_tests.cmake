# ThreadSanitizer run of the skyline solver (included from
# tests/numera/CMakeLists.txt).  The solver's sources are compiled once
# more with -fsanitize=thread into one program of their own, so the
# normal build checks the caller and its helpers for data races; the
# sanitizer builds already instrument everything another way, and the two
# cannot be mixed.
if(NOT SANITIZE AND NOT FUZZ)
  file(GLOB _skyline_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/numera/sparse/skyline/*.cpp)
  add_executable(numera_skyline_tsan ${CMAKE_CURRENT_LIST_DIR}/tsan/race_check.cpp ${_skyline_sources})
  target_include_directories(numera_skyline_tsan PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  # The library's own floating-point rules, at a level the sanitizer keeps
  # readable.
  target_compile_options(numera_skyline_tsan PRIVATE -fsanitize=thread -O1 -g -ffp-contract=off
    -fno-fast-math -fno-strict-aliasing)
  target_link_options(numera_skyline_tsan PRIVATE -fsanitize=thread)
  target_link_libraries(numera_skyline_tsan PRIVATE ${NUMERA_REF_BLAS} Threads::Threads)
  add_test(NAME numera_skyline_tsan
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/tsan/run.sh $<TARGET_FILE:numera_skyline_tsan>)
  set_tests_properties(numera_skyline_tsan PROPERTIES LABELS numera_skyline SKIP_RETURN_CODE 77)
endif()

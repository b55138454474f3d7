# Cross-check of the 1-D filters against NumPy/SciPy (Debian's python3-scipy,
# through the system interpreter).  Skipped (exit 77) when they are missing.
# Included from tests/numera/CMakeLists.txt.
set(_filter_python /usr/bin/python3)
if(EXISTS ${_filter_python})
  add_test(NAME numera_filter_scipy_crosscheck
    COMMAND ${_filter_python} ${CMAKE_CURRENT_LIST_DIR}/scipy_crosscheck.py $<TARGET_FILE:numera>)
  set_tests_properties(numera_filter_scipy_crosscheck PROPERTIES LABELS numera_filter SKIP_RETURN_CODE 77)
  if(SANITIZE)
    # The interpreter is not instrumented: the sanitizer runtime must be
    # loaded first, and the interpreter's own allocations are not leaks.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
      OUTPUT_VARIABLE _filter_asan OUTPUT_STRIP_TRAILING_WHITESPACE)
    set_tests_properties(numera_filter_scipy_crosscheck PROPERTIES
      ENVIRONMENT "LD_PRELOAD=${_filter_asan};ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()

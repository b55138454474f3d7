# The unload file reader's fuzz target (included from tests/numera/CMakeLists.txt).
suite_add_fuzz(sparse_reload
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/reload.cpp
  LINK numera_static
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/reload_corpus)
# Golden Harwell-Boeing files of the structure dump.
target_compile_definitions(numera_sparse_tests PRIVATE
  SPARSE_GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")

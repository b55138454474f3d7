# Test programs of the suite's libraries.
#
# suite_add_gtest(<target> SOURCES <file>... [LINK <lib>...] [MAIN <target>]
#                 [LABEL <label>] [PREFIX <test name prefix>])
#   One GoogleTest program, its tests discovered when ctest runs (each test
#   a ctest of its own).  MAIN names the target that supplies main()
#   (default GTest::gtest_main; suite_test_xvfb_main runs the program under
#   a private Xvfb).  The source folder and the top of the tree are on the
#   include path.
#
# suite_add_test_areas(<lib> [SKIP <folder>...] [LINK <lib>...])
#   One program per folder of the calling test directory:
#     <folder>/*.cpp           -> <lib>_<folder>_tests, linked to lib<lib>.so
#     <folder>/internal_*.cpp  -> <lib>_<folder>_internal_tests, linked to the
#                                 white-box archive <lib>_static
#   labelled <lib>_<folder>.  SKIP names folders that are not test areas
#   (fuzz targets, Fortran programs, fixtures); LINK adds libraries to both.
find_package(GTest REQUIRED)
include(GoogleTest)

function(suite_add_gtest target)
  cmake_parse_arguments(T "" "MAIN;LABEL;PREFIX" "SOURCES;LINK" ${ARGN})
  if(NOT T_MAIN)
    set(T_MAIN GTest::gtest_main)
  endif()
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_LINK} ${T_MAIN})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR})
  set(extra "")
  if(T_PREFIX)
    set(extra TEST_PREFIX ${T_PREFIX})
  endif()
  if(NOT T_LABEL)
    set(T_LABEL ${target})
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST ${extra}
    PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()

function(suite_add_test_areas lib)
  cmake_parse_arguments(A "" "" "SKIP;LINK" ${ARGN})
  file(GLOB areas LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(area IN LISTS areas)
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${area} OR area IN_LIST A_SKIP)
      continue()
    endif()
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
    file(GLOB internal CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/internal_*.cpp)
    set(public ${all})
    if(internal)
      list(REMOVE_ITEM public ${internal})
    endif()
    if(public)
      suite_add_gtest(${lib}_${area}_tests SOURCES ${public} LINK ${lib} ${A_LINK}
        LABEL ${lib}_${area})
    endif()
    if(internal)
      suite_add_gtest(${lib}_${area}_internal_tests SOURCES ${internal} LINK ${lib}_static ${A_LINK}
        LABEL ${lib}_${area})
    endif()
  endforeach()
endfunction()

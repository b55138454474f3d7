# Declares the suite's libraries and the platform stand-ins they link.
#
# suite_add_platform(<piece> [LINK <lib>...])
#   platform/<piece>/ becomes the static, position-independent target
#   platform_<piece> with hidden visibility.  A library that names the piece
#   under PLATFORM carries its objects inside and exports none of them.
#
# suite_add_library(<name>
#   AREAS <dir>...          folders (from the top of the tree) whose sources
#                           (.c .cpp .cc, recursively) make the library and
#                           whose .h files are its public headers
#   [PLATFORM <piece>...]   platform pieces linked in
#   [API <macro>]           marker of exported declarations, default <NAME>_API
#   [PUBLIC_LINK <lib>...]  libraries the library's users link too
#   [PRIVATE_LINK <lib>...] libraries only the library itself links
#   [COMPILE_OPTIONS <opt>...]  extra options for the library's own objects
#   [DESCRIPTION <text>]    pkg-config description
#   [PC_LIBS <text>]        extra pkg-config Libs (after -l<name>)
#   [PC_LIBS_PRIVATE <text>] pkg-config Libs.private
#   [PC_REQUIRES <text>]    pkg-config Requires
#   [CONFIG_DEPENDS <package>...]  find_dependency() calls of the CMake package
#   [EXTRA_EXPORTS <file>...]  files of further names to export, one a line
#                           (symbols of outside archives linked in whole);
#                           a file may be the output of a custom command
#   [VERSION <v>] [SOVERSION <n>])
#
# It gives:
#   <name>_obj      the objects, compiled once (hidden visibility, PIC)
#   <name>          the shared library lib<name>.so, alias <name>::<name>
#   <name>_static   a static archive of the same objects and platform pieces,
#                   for white-box tests of hidden internals (not built by
#                   default)
#   the version script generated from the <API> declarations of the public
#   headers (cmake/export_map.py), and the file that lists them
#   (<NAME>_EXPORTED_SYMBOLS, read by the export test <name>_exports and
#   by <name>_definitions, which finds the spelled-out definition of every
#   exported name in the areas' sources)
#   install rules: the library, its headers under include/<area>/, the
#   pkg-config file <name>.pc and the CMake package <name> (<name>::<name>)
#
# Every file writes its includes from the top of the tree:
#   #include "numera/fft/fft.h", #include "platform/mp/mp.hpp".

include(CMakePackageConfigHelpers)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(SUITE_EXPORT_MAP_TOOL ${CMAKE_CURRENT_LIST_DIR}/export_map.py)
set(SUITE_CHECK_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/check_exports.py)
set(SUITE_CHECK_DEFINITIONS ${CMAKE_CURRENT_LIST_DIR}/check_definitions.py)
set(SUITE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(suite_add_platform piece)
  cmake_parse_arguments(P "" "" "LINK" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/platform/${piece})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.c ${dir}/*.cpp ${dir}/*.cc)
  add_library(platform_${piece} STATIC ${srcs})
  set_target_properties(platform_${piece} PROPERTIES POSITION_INDEPENDENT_CODE ON
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(platform_${piece} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  if(P_LINK)
    target_link_libraries(platform_${piece} PUBLIC ${P_LINK})
  endif()
endfunction()

function(suite_add_library name)
  cmake_parse_arguments(L ""
    "API;DESCRIPTION;PC_LIBS;PC_LIBS_PRIVATE;PC_REQUIRES;VERSION;SOVERSION"
    "AREAS;PLATFORM;PUBLIC_LINK;PRIVATE_LINK;COMPILE_OPTIONS;CONFIG_DEPENDS;EXTRA_EXPORTS" ${ARGN})
  string(TOUPPER ${name} NAME)
  if(NOT L_API)
    set(L_API ${NAME}_API)
  endif()
  if(NOT L_VERSION)
    set(L_VERSION ${PROJECT_VERSION})
  endif()
  if(NOT L_SOVERSION)
    set(L_SOVERSION 1)
  endif()

  set(srcs "")
  set(headers "")
  foreach(area IN LISTS L_AREAS)
    set(dir ${PROJECT_SOURCE_DIR}/${area})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${dir}/*.c ${dir}/*.cpp ${dir}/*.cc)
    file(GLOB_RECURSE h CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND srcs ${s})
    list(APPEND headers ${h})
  endforeach()
  if(NOT srcs)
    # A library whose areas hold no sources yet still gets its targets, so
    # that areas can be added one at a time.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_no_sources_yet.c)
    file(WRITE ${stub} "/* lib${name}: no sources yet. */\ntypedef int ${name}_empty_unit;\n")
    list(APPEND srcs ${stub})
  endif()
  set(platform_targets "")
  foreach(p IN LISTS L_PLATFORM)
    list(APPEND platform_targets platform_${p})
  endforeach()

  add_library(${name}_obj OBJECT ${srcs})
  set_target_properties(${name}_obj PROPERTIES POSITION_INDEPENDENT_CODE ON
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name}_obj PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_link_libraries(${name}_obj PUBLIC ${platform_targets} ${L_PUBLIC_LINK} ${L_PRIVATE_LINK})
  if(L_COMPILE_OPTIONS)
    target_compile_options(${name}_obj PRIVATE ${L_COMPILE_OPTIONS})
  endif()

  add_library(${name} SHARED $<TARGET_OBJECTS:${name}_obj>)
  add_library(${name}::${name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES VERSION ${L_VERSION} SOVERSION ${L_SOVERSION})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${name} PRIVATE ${platform_targets} ${L_PRIVATE_LINK})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC_LINK})
  # Every symbol resolved at link time, except in the libFuzzer build: clang
  # links the sanitizer and coverage runtimes into the programs only, so a
  # shared library there leaves those symbols to the program that loads it.
  if(NOT FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()

  add_library(${name}_static STATIC EXCLUDE_FROM_ALL $<TARGET_OBJECTS:${name}_obj>)
  target_include_directories(${name}_static PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_static PUBLIC ${platform_targets} ${L_PUBLIC_LINK} ${L_PRIVATE_LINK})

  # The version script: made from the public headers at build time, so a new
  # exported declaration needs no list to be kept beside it.
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  set(symbols ${CMAKE_CURRENT_BINARY_DIR}/${name}.symbols)
  set(extra "")
  foreach(f IN LISTS L_EXTRA_EXPORTS)
    list(APPEND extra --extra ${f})
  endforeach()
  add_custom_command(OUTPUT ${map} ${symbols}
    COMMAND Python3::Interpreter ${SUITE_EXPORT_MAP_TOOL} ${L_API} ${map} ${symbols} ${extra} ${headers}
    DEPENDS ${SUITE_EXPORT_MAP_TOOL} ${headers} ${L_EXTRA_EXPORTS}
    COMMENT "Export map of lib${name}" VERBATIM)
  add_custom_target(${name}_export_map DEPENDS ${map} ${symbols})
  add_dependencies(${name} ${name}_export_map)
  target_link_options(${name} PRIVATE "LINKER:--version-script=${map}")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
  set(${NAME}_EXPORTED_SYMBOLS ${symbols} CACHE INTERNAL "")

  if(BUILD_TESTING)
    add_test(NAME ${name}_exports
      COMMAND Python3::Interpreter ${SUITE_CHECK_EXPORTS} $<TARGET_FILE:${name}> ${symbols})
    set_tests_properties(${name}_exports PROPERTIES LABELS ${name})
    # Every exported name is spelled out at its definition, so that a
    # search for "name(" finds it (cmake/check_definitions.py).
    set(area_dirs "")
    foreach(area IN LISTS L_AREAS)
      list(APPEND area_dirs ${PROJECT_SOURCE_DIR}/${area})
    endforeach()
    add_test(NAME ${name}_definitions
      COMMAND Python3::Interpreter ${SUITE_CHECK_DEFINITIONS} ${symbols} ${area_dirs})
    set_tests_properties(${name}_definitions PROPERTIES LABELS ${name})
  endif()

  # ---- installation ----
  install(TARGETS ${name} EXPORT ${name}Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  foreach(area IN LISTS L_AREAS)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${area}/
      DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${area}
      FILES_MATCHING PATTERN "*.h")
  endforeach()
  install(EXPORT ${name}Targets NAMESPACE ${name}::
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/${name})
  set(LIB_NAME ${name})
  set(LIB_DEPENDS "")
  foreach(d IN LISTS L_CONFIG_DEPENDS)
    string(APPEND LIB_DEPENDS "find_dependency(${d})\n")
  endforeach()
  configure_package_config_file(${SUITE_CMAKE_DIR}/libraryConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/${name}Config.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/${name})
  write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/${name}ConfigVersion.cmake
    VERSION ${L_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}Config.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/${name}ConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/${name})
  # The pkg-config file finds the prefix from its own place: one ".." per
  # component of <libdir>/pkgconfig, so the installed tree can be moved.
  file(RELATIVE_PATH LIB_PC_UP /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
  set(LIB_DESCRIPTION "${L_DESCRIPTION}")
  set(LIB_VERSION ${L_VERSION})
  set(LIB_PC_LIBS "${L_PC_LIBS}")
  set(LIB_PC_LIBS_PRIVATE "${L_PC_LIBS_PRIVATE}")
  set(LIB_PC_REQUIRES "${L_PC_REQUIRES}")
  configure_file(${SUITE_CMAKE_DIR}/library.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${name}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()

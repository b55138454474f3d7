# Embedded data files: data kept beside the sources (default part geometry
# of the draggers as .iv scenes, ASCII or binary) turned into headers at
# build time, so no source holds hand-escaped strings.
#
# suite_embed_data(<target> FILES <file>...)
#   For each <dir>/<name>.<ext> (relative to the project root, e.g.
#   glossel/manips/shadowDragger.iv) generates
#   <build>/generated/<dir>/<name>_<ext>.hpp holding the file's bytes as a
#   comma-separated initializer list, and adds <build>/generated to the
#   target's private include path.  A source uses it as
#     const unsigned char buffer[] = {
#     #include "glossel/manips/shadowDragger_iv.hpp"
#     };
#   The header is regenerated when the data file changes.
#
# Run as a script (cmake -DIN=<file> -DOUT=<header> -P EmbedData.cmake) it
# does the conversion itself; suite_embed_data's build rules call it so.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${IN}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # 16 bytes a line: "0x23, 0x49, ...".
  set(bytes "")
  set(pos 0)
  while(pos LESS digits)
    string(SUBSTRING "${hex}" ${pos} 32 chunk)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " chunk "${chunk}")
    string(STRIP "${chunk}" chunk)
    string(APPEND bytes "${chunk}\n")
    math(EXPR pos "${pos} + 32")
  endwhile()
  get_filename_component(name "${IN}" NAME)
  set(text "// Generated from ${name} (${size} bytes) by cmake/EmbedData.cmake; do not edit.\n")
  string(APPEND text "// The bytes as an initializer list, for inclusion inside braces.\n")
  string(APPEND text "${bytes}")
  # Write only on change, so that dependants are not rebuilt needlessly.
  if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${OUT}" "${text}")
  return()
endif()

set(_SUITE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(suite_embed_data target)
  cmake_parse_arguments(E "" "" "FILES" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/generated)
  foreach(f IN LISTS E_FILES)
    get_filename_component(abs ${f} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
    get_filename_component(dir ${rel} DIRECTORY)
    get_filename_component(stem ${rel} NAME_WLE)
    get_filename_component(ext ${rel} LAST_EXT)
    string(SUBSTRING "${ext}" 1 -1 ext)
    set(out ${root}/${dir}/${stem}_${ext}.hpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${out} -P ${_SUITE_EMBED_SCRIPT}
      DEPENDS ${abs} ${_SUITE_EMBED_SCRIPT}
      COMMENT "Embedding ${rel}"
      VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()

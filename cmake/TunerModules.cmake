# One static library per folder of the computation, with its own sources,
# linking the folders it may use (cmake/TunerLayout.cmake).
# `tuner_module(entry SOURCES entry.h entry.cpp)` makes the target `tuner_entry`. Every module's sources are also collected in
# the global property TUNER_CORE_SOURCES, so that a build with other
# instrumentation (the fuzzers) can compile its own copy of the whole core.
#
# The include check (cmake/check_includes.cmake) runs before every module is
# compiled: a file that includes a folder its module may not use fails the
# build, even where the header alone would have compiled.

include(${CMAKE_CURRENT_LIST_DIR}/TunerLayout.cmake)

set(TUNER_INCLUDE_CHECK_STAMP ${PROJECT_BINARY_DIR}/include-check.stamp)

function(tuner_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES")
  set(target tuner_${name})
  add_library(${target} STATIC ${arg_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  foreach(used IN LISTS uses_${name})
    target_link_libraries(${target} PUBLIC tuner_${used})
  endforeach()
  add_dependencies(${target} tuner_include_check)
  list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set_property(GLOBAL APPEND PROPERTY TUNER_CORE_SOURCES ${arg_SOURCES})
endfunction()

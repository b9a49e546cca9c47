# Checks that every folder of the program includes only the folders it may
# use, that every folder of tests/ includes only what the folder it tests may
# use, that private headers stay in their folder, and that the physics
# includes neither the canvas nor the controls. Run as
#   cmake -DSOURCE_DIR=<top of the sources> [-DSTAMP=<file to touch>] -P check_includes.cmake
# Fails with one line per offending include. The layout it holds the files to
# is cmake/TunerLayout.cmake; nothing here names a folder.
#
# Every *.h and *.cpp below a folder is checked, at any depth, as the build
# globs them, the benchmarks' too. A folder is named as an include names it: `network` for the
# program's folder, `tests/network` for its tests.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/TunerLayout.cmake)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_includes.cmake needs -DSOURCE_DIR=...")
endif()

# may_<folder>: the folders a file of <folder> may include.
# owner_<folder>: the folder whose private headers it may include.
set(everything ${tuner_folders})
foreach(folder IN LISTS tuner_folders tuner_test_folders_using_all)
  list(APPEND everything tests/${folder})
endforeach()
foreach(folder IN LISTS tuner_folders)
  set(may_${folder} ${folder} ${uses_${folder}})
  set(owner_${folder} ${folder})
  # Its tests: what the folder may use, the tests of those folders, the
  # shared test code.
  set(may_tests/${folder} ${folder} tests/${folder} tests/support)
  foreach(used IN LISTS uses_${folder})
    list(APPEND may_tests/${folder} ${used} tests/${used})
  endforeach()
  set(owner_tests/${folder} ${folder})
endforeach()
foreach(folder IN LISTS tuner_test_folders_using_all)
  set(may_tests/${folder} ${everything})
  set(owner_tests/${folder} "")
endforeach()
set(may_${tuner_bench_folder} ${tuner_folders} tests/support ${tuner_bench_folder})
set(owner_${tuner_bench_folder} "")

# The folder of a path relative to the top: its first part, or its first two
# below tests/ and below a folder with folders of its own (app/window/...).
function(folder_of path out)
  string(REGEX REPLACE "/.*" "" top "${path}")
  if(path MATCHES "^tests/[^/]+/")
    string(REGEX REPLACE "^(tests/[^/]+)/.*" "\\1" folder "${path}")
  elseif(top IN_LIST tuner_nested_folders AND path MATCHES "^[^/]+/[^/]+/")
    string(REGEX REPLACE "^([^/]+/[^/]+)/.*" "\\1" folder "${path}")
  else()
    string(REGEX REPLACE "/.*" "" folder "${path}")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

set(globs "")
foreach(folder IN LISTS tuner_folders)
  list(APPEND globs ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
endforeach()
list(APPEND globs ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp
     ${SOURCE_DIR}/${tuner_bench_folder}/*.h ${SOURCE_DIR}/${tuner_bench_folder}/*.cpp)
file(GLOB_RECURSE files ${globs})
list(REMOVE_DUPLICATES files)
list(SORT files)

set(problems "")
foreach(file IN LISTS files)
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  folder_of("${shown}" folder)
  if(NOT DEFINED may_${folder})
    list(APPEND problems
         "${shown}: ${folder}/ is no folder of the program's tests (cmake/TunerLayout.cmake)")
    continue()
  endif()
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    if(NOT header MATCHES "/")
      continue()  # generated headers of the window (ui_form1.h)
    endif()
    folder_of("${header}" target_folder)
    if(header IN_LIST tuner_window_headers AND folder IN_LIST tuner_folders_without_window)
      list(APPEND problems "${shown}: includes ${header}, but ${folder}/ draws nothing and touches no control")
    elseif(header IN_LIST tuner_private_headers)
      if(NOT target_folder STREQUAL "${owner_${folder}}")
        list(APPEND problems "${shown}: includes ${header}, which is private to ${target_folder}/")
      endif()
    elseif(NOT target_folder IN_LIST may_${folder})
      list(APPEND problems "${shown}: includes ${header}, but ${folder}/ may not use ${target_folder}/")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes across folders that the layout does not allow:\n  ${text}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()

# Checks that every folder of the program includes only the folders it may
# use, and that private headers stay in their folder. Run as
#   cmake -DSOURCE_DIR=<top of the sources> [-DSTAMP=<file to touch>] -P check_includes.cmake
# Fails with one line per offending include. The layout it holds the files to
# is cmake/TunerLayout.cmake.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/TunerLayout.cmake)
set(folders ${tuner_folders})
set(private_headers ${tuner_private_headers})

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_includes.cmake needs -DSOURCE_DIR=...")
endif()

set(problems "")
foreach(folder IN LISTS folders)
  file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue()  # generated headers of the window (ui_form1.h)
      endif()
      string(REGEX REPLACE "/.*" "" target_folder "${header}")
      if(target_folder STREQUAL folder)
        continue()
      endif()
      if(header IN_LIST private_headers)
        list(APPEND problems "${shown}: includes ${header}, which is private to ${target_folder}/")
      elseif(NOT target_folder IN_LIST uses_${folder})
        list(APPEND problems "${shown}: includes ${header}, but ${folder}/ may not use ${target_folder}/")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes across folders that the layout does not allow:\n  ${text}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()

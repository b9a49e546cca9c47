cmake_minimum_required(VERSION 3.25)
# The options that print without a window, run as a script would run them:
# no display, the output read back.
#   cmake -DTUNER=<program> -DDESIGN=<file.tuner> -DWORK=<folder> -P cli_print.cmake
set(ENV{QT_QPA_PLATFORM} xcb)
set(ENV{DISPLAY} "")
set(ENV{WAYLAND_DISPLAY} "")
file(MAKE_DIRECTORY ${WORK})


# --table: a header with the fixed columns first, then the nine default bands.
execute_process(COMMAND ${TUNER} --table ${DESIGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT (rc EQUAL 0))
  message(FATAL_ERROR "--table exited ${rc}: ${err}")
endif()
string(REPLACE "\n" ";" lines "${out}")
list(FILTER lines EXCLUDE REGEX "^$")
list(LENGTH lines count)
if(NOT (count EQUAL 10))
  message(FATAL_ERROR "--table printed ${count} lines, not a header and nine rows:\n${out}")
endif()
list(GET lines 0 header)
string(FIND "${header}"
       "name,frequency_mhz,r_ohm,x_ohm,matched,c1_pf,c2_pf,swr,limit,efficiency_pct,loss_w,vpeak_c1,vpeak_c2,vpeak_c3,"
       at)
if(NOT (at EQUAL 0))
  message(FATAL_ERROR "--table header: ${header}")
endif()
string(REGEX MATCH "link_turns,error,bandwidth_1_5_khz,bandwidth_2_khz,turns$" tail "${header}")
if(NOT tail)
  message(FATAL_ERROR "--table header does not end with link_turns, error, the bandwidths and the turns: ${header}")
endif()
# The 20 m row of the default design matches, with the band's setting.
list(GET lines 5 row20)
if(NOT (row20 MATCHES "^20 m,14.175,200,0,yes,"))
  message(FATAL_ERROR "--table 20 m row: ${row20}")
endif()

# --coverage: one row per point of the reflection grid inside the unit circle.
execute_process(COMMAND ${TUNER} --coverage ${DESIGN} --frequency 7.1 RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT (rc EQUAL 0))
  message(FATAL_ERROR "--coverage exited ${rc}: ${err}")
endif()
string(REGEX MATCHALL "\n" breaks "${out}")
list(LENGTH breaks rows)
if(NOT (rows EQUAL 7861))
  message(FATAL_ERROR "--coverage printed ${rows} lines (want the header and 7860 points)")
endif()
if(NOT (out MATCHES "^r_ohm,x_ohm,matched,c1_pf,c2_pf,efficiency_pct"))
  message(FATAL_ERROR "--coverage header")
endif()
if(NOT (out MATCHES ",yes,"))
  message(FATAL_ERROR "--coverage: no point of the default design is matched at 7.1 MHz")
endif()

# A file that cannot be read: status 2, a message naming it, nothing printed.
foreach(option --table --coverage)
  execute_process(COMMAND ${TUNER} ${option} ${WORK}/missing.tuner RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT (rc EQUAL 2))
  message(FATAL_ERROR "${option} on a missing file exited ${rc}")
endif()
  if(NOT (out STREQUAL ""))
  message(FATAL_ERROR "${option} on a missing file printed: ${out}")
endif()
  if(NOT (err MATCHES "missing\\.tuner"))
  message(FATAL_ERROR "${option}: the message does not name the file: ${err}")
endif()
endforeach()
# A frequency that is no number: status 2.
execute_process(COMMAND ${TUNER} --coverage ${DESIGN} --frequency 7,1 RESULT_VARIABLE rc
                OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT (rc EQUAL 2))
  message(FATAL_ERROR "--frequency 7,1 exited ${rc}")
endif()

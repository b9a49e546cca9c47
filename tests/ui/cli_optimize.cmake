cmake_minimum_required(VERSION 3.25)
# tuner --optimize on a station of four antennas (eight rows) with a small
# search space: the designs as CSV, the first written by --write, and that
# file's rows as --table prints them, every one matched where the search
# says all are.
#   cmake -DTUNER=<program> -DDESIGN=<station.tuner> -DWORK=<folder> -P cli_optimize.cmake
set(ENV{QT_QPA_PLATFORM} xcb)
set(ENV{DISPLAY} "")
set(ENV{LC_ALL} C)
set(ENV{LANG} C)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${TUNER} --optimize ${DESIGN} --write ${WORK}/best.tuner
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT (rc EQUAL 0))
  message(FATAL_ERROR "--optimize exited ${rc}: ${err}")
endif()
string(REPLACE "\n" ";" lines "${out}")
list(GET lines 0 header)
if(NOT (header STREQUAL "rank,n1,n2,n3,n4,n5,l1_mm,l2_mm,l3_mm,l4_mm,l5_mm,antennas_matched,antennas,rows_matched,rows,worst_efficiency_pct,max_loss_w,max_vpeak_v,switch_positions,capacitor_choice"))
  message(FATAL_ERROR "--optimize header: ${header}")
endif()
list(GET lines 1 first)
string(REPLACE "," ";" cells "${first}")
list(GET cells 0 rank)
list(GET cells 11 antennasMatched)
list(GET cells 12 antennas)
list(GET cells 13 rowsMatched)
list(GET cells 14 rows)
if(NOT (rank EQUAL 1 AND antennasMatched EQUAL 4 AND antennas EQUAL 4 AND rowsMatched EQUAL 8
        AND rows EQUAL 8))
  message(FATAL_ERROR "--optimize: the first design does not match all four antennas: ${first}")
endif()
# The winding lies within the search space of the file.
list(GET cells 1 n1)
list(GET cells 4 n4)
if(n1 LESS 3 OR n1 GREATER 6 OR n4 LESS 1 OR n4 GREATER 12)
  message(FATAL_ERROR "--optimize: a winding outside the space: ${first}")
endif()

# The written design: --table shows every row matched, at its own turns.
execute_process(COMMAND ${TUNER} --table ${WORK}/best.tuner RESULT_VARIABLE rc
                OUTPUT_VARIABLE table ERROR_VARIABLE err)
if(NOT (rc EQUAL 0))
  message(FATAL_ERROR "--table of the written design exited ${rc}: ${err}")
endif()
string(REGEX MATCHALL "\n[^\n]*,yes," yes "${table}")
list(LENGTH yes matched)
if(NOT (matched EQUAL 8))
  message(FATAL_ERROR "--table of the written design: ${matched} of 8 rows matched:\n${table}")
endif()

# What was written reads back to the figures printed: the lowest efficiency
# of the table's rows is the search's worst efficiency, to the last digit.
list(GET cells 15 worstPrinted)
string(REPLACE "\n" ";" tableLines "${table}")
list(GET tableLines 0 tableHeader)
string(REPLACE "," ";" tableColumns "${tableHeader}")
list(FIND tableColumns "efficiency_pct" effColumn)
if(effColumn LESS 0)
  message(FATAL_ERROR "--table has no efficiency_pct column: ${tableHeader}")
endif()
list(REMOVE_AT tableLines 0)
set(worstTable "")
foreach(line IN LISTS tableLines)
  if(line STREQUAL "")
    continue()
  endif()
  string(REPLACE "," ";" row "${line}")
  list(GET row ${effColumn} eff)
  if(worstTable STREQUAL "" OR eff LESS worstTable)
    set(worstTable "${eff}")
  endif()
endforeach()
if(NOT (worstTable STREQUAL worstPrinted))
  message(FATAL_ERROR "--table of the written design: worst efficiency ${worstTable}, printed ${worstPrinted}")
endif()

# Refusals: --write without --optimize; a search space the reader refuses.
execute_process(COMMAND ${TUNER} --table ${DESIGN} --write ${WORK}/x.tuner RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT (rc EQUAL 2) OR NOT (out STREQUAL "") OR NOT (err MATCHES "--write merge doar cu --optimize"))
  message(FATAL_ERROR "--write with --table: ${rc} ${err}")
endif()
file(READ ${DESIGN} good)
string(REPLACE "\"step\": 1," "\"step\": 0.7," bad "${good}")
file(WRITE ${WORK}/bad-step.tuner "${bad}")
execute_process(COMMAND ${TUNER} --optimize ${WORK}/bad-step.tuner RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT (rc EQUAL 2) OR NOT (out STREQUAL "") OR NOT (err MATCHES "bad-step\\.tuner.*search\\.coils\\[0\\]\\.step"))
  message(FATAL_ERROR "--optimize with a step of 0.7: ${rc} ${err}")
endif()
if(EXISTS ${WORK}/x.tuner)
  message(FATAL_ERROR "a refused --write wrote its file")
endif()

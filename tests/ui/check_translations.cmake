# Every text the program translates has its English: lupdate, run over the
# translated sources into a copy of the English .ts, finds no text without a
# translation (a new tr() nobody translated, or one left unfinished).
#
#   cmake -DLUPDATE=... -DTS=app/translations/tuner_en.ts -DCOPY=... \
#         -DINCLUDE=<source root> -DSOURCES="a.cpp|b.cpp" -P check_translations.cmake
file(COPY_FILE "${TS}" "${COPY}")
string(REPLACE "|" ";" sources "${SOURCES}")
execute_process(
  COMMAND "${LUPDATE}" -I "${INCLUDE}" -no-obsolete -locations none ${sources} -ts "${COPY}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}):\n${output}${errors}")
endif()
file(READ "${COPY}" text)
string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation type=\"unfinished\""
       unfinished "${text}")
list(LENGTH unfinished count)
if(count GREATER 0)
  string(REGEX REPLACE "[ \t\r\n]*<translation type=\"unfinished\"" "" shown "${unfinished}")
  string(REPLACE ";" "\n" shown "${shown}")
  message(FATAL_ERROR
    "${count} text(s) have no English in ${TS}; build the target tuner_lupdate and "
    "translate them:\n${shown}")
endif()
message(STATUS "every translated text has its English")

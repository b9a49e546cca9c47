# cmake -DLOCALE_DIR=... -DSTAMP=... -P make_comma_locale.cmake
# Compiles de_DE.UTF-8 into LOCALE_DIR. A failure is not fatal: the locale
# tests then skip and say why.
find_program(LOCALEDEF localedef)
if(LOCALEDEF)
  file(MAKE_DIRECTORY ${LOCALE_DIR})
  execute_process(
    COMMAND ${LOCALEDEF} -c -i de_DE -f UTF-8 ${LOCALE_DIR}/de_DE.UTF-8
    RESULT_VARIABLE result
    OUTPUT_QUIET ERROR_QUIET)
  if(NOT EXISTS ${LOCALE_DIR}/de_DE.UTF-8/LC_NUMERIC)
    message(STATUS "localedef could not compile de_DE.UTF-8 (${result}); "
                   "the locale tests will skip unless the system has that locale")
  endif()
else()
  message(STATUS "localedef not found; the locale tests need an installed de_DE.UTF-8")
endif()
file(TOUCH ${STAMP})

# One short run of a fuzzer, as the ctest test fuzz.<name>:
#   cmake -DFUZZER=<binary> -DCORPUS=<folder> -DWORK_DIR=<scratch folder>
#         -DSECONDS=<n> -DMAX_LEN=<bytes> -P smoke.cmake
# The fuzzer starts from a copy of the corpus (the committed one is never
# written) and runs for SECONDS; any crash or sanitizer report fails the test
# with the end of the fuzzer's log. The log stays in WORK_DIR/fuzz.log.

cmake_minimum_required(VERSION 3.25)
foreach(var FUZZER WORK_DIR SECONDS MAX_LEN)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "smoke.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/corpus)
if(CORPUS AND IS_DIRECTORY ${CORPUS})
  file(GLOB seeds ${CORPUS}/*)
  if(seeds)
    file(COPY ${seeds} DESTINATION ${WORK_DIR}/corpus)
  endif()
endif()

# The fuzzer writes a crashing input (crash-*, leak-*, ...) into its working
# folder: WORK_DIR, never the sources.
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -max_len=${MAX_LEN} ${WORK_DIR}/corpus
  WORKING_DIRECTORY ${WORK_DIR}
  OUTPUT_FILE ${WORK_DIR}/fuzz.log
  ERROR_FILE ${WORK_DIR}/fuzz.log
  RESULT_VARIABLE result)

get_filename_component(name ${FUZZER} NAME)
if(result EQUAL 0)
  set(lines 2)
else()
  set(lines 40)
endif()
execute_process(COMMAND tail -n ${lines} ${WORK_DIR}/fuzz.log OUTPUT_VARIABLE text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${name} found a fault (${result}); log: ${WORK_DIR}/fuzz.log\n${text}")
endif()
message("${name}: no crash, no sanitizer report in ${SECONDS} s\n${text}")
file(REMOVE_RECURSE ${WORK_DIR}/corpus)

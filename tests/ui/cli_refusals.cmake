cmake_minimum_required(VERSION 3.25)
# What the options that print refuse, run as a script would run them: every
# refusal exits 2, prints nothing on standard output and names the file on
# standard error; messages and help speak one language; the ratings of a file
# reach --table.
#   cmake -DTUNER=<program> -DDESIGN=<file.tuner> -DWORK=<folder> -P cli_refusals.cmake
set(ENV{QT_QPA_PLATFORM} xcb)
set(ENV{DISPLAY} "")
set(ENV{WAYLAND_DISPLAY} "")
set(ENV{LC_ALL} C)
set(ENV{LANG} C)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${DESIGN} good)

# A variant of the good design: `from` replaced by `to`.
function(variant name from to)
  string(FIND "${good}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: '${from}' is not in ${DESIGN}")
  endif()
  string(REPLACE "${from}" "${to}" text "${good}")
  file(WRITE ${WORK}/${name} "${text}")
endfunction()

# Runs the program; fails unless it exits 2 with nothing on standard output
# and a message naming `file`, and with `expected` (a regular expression) in
# that message.
function(refused what file expected)
  execute_process(COMMAND ${TUNER} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err TIMEOUT 60)
  if(NOT (rc EQUAL 2))
    message(FATAL_ERROR "${what}: exited ${rc}, not 2: ${err}")
  endif()
  if(NOT (out STREQUAL ""))
    string(SUBSTRING "${out}" 0 200 start)
    message(FATAL_ERROR "${what}: printed on standard output: ${start}...")
  endif()
  if(NOT (file STREQUAL "") AND NOT (err MATCHES "${file}"))
    message(FATAL_ERROR "${what}: the message does not name ${file}: ${err}")
  endif()
  if(NOT (err MATCHES "${expected}"))
    message(FATAL_ERROR "${what}: the message lacks '${expected}': ${err}")
  endif()
endfunction()

# Files beyond the limits, refused by both options.
variant(f0.tuner "\"frequency_mhz\": 14.25" "\"frequency_mhz\": 0")
variant(negative-r.tuner "[200, 0]" "[-60, 20]")
variant(negative-turns.tuner "[4, 3, 7, 4, 0]" "[-4, 3, 7, 4, 0]")
variant(huge-power.tuner "\"power_w\": 100" "\"power_w\": 1.7e308")
variant(line-1000-km.tuner "\"loads\": []"
        "\"loads\": [{\"name\": \"a\", \"frequency_mhz\": 7, \"antenna_ohm\": [50, 0], \"line\": {\"impedance_ohm\": 50, \"velocity_factor\": 0.66, \"length_m\": 1e6, \"loss_db_per_100m\": [0.2, 0.001]}}]")
file(WRITE ${WORK}/junk-after-nul.tuner "${good}")
execute_process(COMMAND sh -c "printf '\\000junk' >> \"$1\"" sh ${WORK}/junk-after-nul.tuner)
file(WRITE ${WORK}/junk.tuner "${good}junk")
execute_process(COMMAND mkfifo ${WORK}/pipe.tuner)
foreach(option --table --coverage)
  refused("${option} frequency 0" f0\\.tuner "frequency_mhz" ${option} ${WORK}/f0.tuner)
  refused("${option} negative R" negative-r\\.tuner "antenna_ohm\\[0\\]" ${option}
          ${WORK}/negative-r.tuner)
  refused("${option} negative turns" negative-turns\\.tuner "coils\\.turns\\[0\\]" ${option}
          ${WORK}/negative-turns.tuner)
  refused("${option} 1.7e308 W" huge-power\\.tuner "power_w" ${option} ${WORK}/huge-power.tuner)
  refused("${option} a line of 1000 km" line-1000-km\\.tuner "length_m" ${option}
          ${WORK}/line-1000-km.tuner)
  refused("${option} junk after a NUL" junk-after-nul\\.tuner "NUL" ${option}
          ${WORK}/junk-after-nul.tuner)
  refused("${option} junk" junk\\.tuner "linia 15" ${option} ${WORK}/junk.tuner)
  refused("${option} a pipe" pipe\\.tuner "canal" ${option} ${WORK}/pipe.tuner)
endforeach()

# Designs --coverage cannot map: the step and the error, not rows of "no".
variant(no-turns.tuner "[4, 3, 7, 4, 0]" "[0, 3, 7, 4, 0]")
variant(c1-from-0.tuner "[50, 1000]" "[0, 1000]")
refused("--coverage L1 without turns" no-turns\\.tuner "baleiaj.*operatie invalida" --coverage
        ${WORK}/no-turns.tuner)
refused("--coverage C1 from 0 pF" c1-from-0\\.tuner "baleiaj.*impartire la zero" --coverage
        ${WORK}/c1-from-0.tuner)
foreach(frequency 1e-300 1e300 0)
  refused("--coverage --frequency ${frequency}" default\\.tuner "0\\.01 si 1000 MHz" --coverage
          ${DESIGN} --frequency ${frequency})
endforeach()

# Options that do not go together, or given twice.
refused("--table with --frequency" "" "--frequency merge doar cu --coverage" --table ${DESIGN}
        --frequency 7)
refused("--table with --coverage" "" "--table si --coverage" --table ${DESIGN} --coverage
        ${DESIGN})
refused("--coverage with --table" "" "--table si --coverage" --coverage ${DESIGN} --table
        ${DESIGN})
refused("--table twice" "" "--table se da o singura data" --table ${DESIGN} --table ${DESIGN})
foreach(target 1 3.5 abc)
  refused("--swr-target ${target}" "" "--swr-target ${target}: un SWR de la 1\\.01 la 3" --table
          ${DESIGN} --swr-target ${target})
endforeach()
refused("--swr-target alone" "" "--swr-target merge doar cu --table, --coverage sau --optimize"
        --swr-target 2)

# The SWR target judges every row: the default rows matched at 1.5 and at 3,
# never more at the tighter target; each row's bandwidths within 1.5 and 2.
foreach(target 1.01 3)
  execute_process(COMMAND ${TUNER} --table ${DESIGN} --swr-target ${target} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out_${target} ERROR_VARIABLE err)
  if(NOT (rc EQUAL 0))
    message(FATAL_ERROR "--table --swr-target ${target} exited ${rc}: ${err}")
  endif()
  string(REGEX MATCHALL "\n[^,\n]*,[^,]*,[^,]*,[^,]*,yes," yes_${target} "${out_${target}}")
  list(LENGTH yes_${target} matched_${target})
endforeach()
if(matched_1.01 GREATER matched_3 OR matched_3 EQUAL 0)
  message(FATAL_ERROR "rows matched at 1.01: ${matched_1.01}, at 3: ${matched_3}")
endif()
if(NOT (out_3 MATCHES ",error,bandwidth_1_5_khz,bandwidth_2_khz,turns\n"))
  message(FATAL_ERROR "--table: no bandwidth columns at the end:\n${out_3}")
endif()

# A message quotes bytes that are not UTF-8 as \xNN, never raw.
execute_process(COMMAND sh -c "printf '{\"antenna-tuner\": 1, \"x\": \"\\303(\"}' > \"$1\"" sh
                ${WORK}/bad-utf8.tuner)
refused("bad UTF-8" bad-utf8\\.tuner "\\\\xC3\\(" --table ${WORK}/bad-utf8.tuner)

# The ratings reach the "over" column.
variant(ratings.tuner "\"power_w\": 100" "\"power_w\": 100, \"ratings\": {\"c1_v\": 1}")
execute_process(COMMAND ${TUNER} --table ${WORK}/ratings.tuner RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT (rc EQUAL 0))
  message(FATAL_ERROR "--table with ratings exited ${rc}: ${err}")
endif()
if(NOT (out MATCHES "\n20 m,14\\.175,[^\n]*,C1,"))
  message(FATAL_ERROR "--table with C1 rated 1 V: the 20 m row does not name C1:\n${out}")
endif()

# One language: the help's. English where the system's language is, the
# sources' Romanian elsewhere.
foreach(locale en_GB.UTF-8 C)
  set(ENV{LC_ALL} ${locale})
  set(ENV{LANG} ${locale})
  execute_process(COMMAND ${TUNER} --help OUTPUT_VARIABLE help)
  execute_process(COMMAND ${TUNER} --table ${WORK}/negative-r.tuner ERROR_VARIABLE bad)
  execute_process(COMMAND ${TUNER} --coverage ${WORK}/no-turns.tuner ERROR_VARIABLE failed)
  execute_process(COMMAND ${TUNER} --table ${DESIGN} --frequency 7 ERROR_VARIABLE conflict)
  if(locale STREQUAL "C")
    set(words "Afiseaza;trebuie sa fie;nu poate fi calculat;merge doar")
  else()
    set(words "Shows the options;must be;cannot be computed;goes only")
  endif()
  foreach(text help bad failed conflict)
    list(POP_FRONT words word)
    if(NOT ("${${text}}" MATCHES "${word}"))
      message(FATAL_ERROR "${locale}: '${word}' not in the ${text} text: ${${text}}")
    endif()
  endforeach()
endforeach()

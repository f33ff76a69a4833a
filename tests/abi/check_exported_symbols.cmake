# Compares the symbols a shared library defines in its dynamic symbol table
# (nm -D --defined-only) with a list kept in the repository, one name a
# line ('#' starts a comment).  Fails on any name missing from either side,
# so an accidental export and a lost one both stop the build.
#
#   cmake -DNM=nm -DLIBRARY=libtemprix.so.1 -DEXPECTED=exported-symbols.txt \
#         -P check_exported_symbols.cmake

foreach(var NM LIBRARY EXPECTED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_exported_symbols: -D${var}=... is required")
  endif()
endforeach()
if(NOT EXISTS "${LIBRARY}")
  message(FATAL_ERROR "check_exported_symbols: no library at ${LIBRARY}")
endif()

execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
  OUTPUT_VARIABLE nm_out ERROR_VARIABLE nm_err RESULT_VARIABLE nm_rc)
if(NOT nm_rc EQUAL 0)
  message(FATAL_ERROR "${NM} -D --defined-only ${LIBRARY} failed: ${nm_err}")
endif()

# Lines are "address type name" (a name may carry @VERSION or @@VERSION).
set(actual "")
string(REPLACE "\n" ";" nm_lines "${nm_out}")
foreach(line IN LISTS nm_lines)
  # Type A marks a version definition (TEMPRIX_1.0), not a function.
  if(line MATCHES "^[0-9a-fA-F]* +A +")
    continue()
  endif()
  if(line MATCHES "^[0-9a-fA-F]* +[A-Za-z] +([^ @]+)")
    list(APPEND actual "${CMAKE_MATCH_1}")
  endif()
endforeach()

file(STRINGS "${EXPECTED}" expected_lines)
set(expected "")
foreach(line IN LISTS expected_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(NOT line STREQUAL "")
    list(APPEND expected "${line}")
  endif()
endforeach()

list(REMOVE_DUPLICATES actual)
list(SORT actual)
list(SORT expected)
if(expected STREQUAL "")
  message(FATAL_ERROR "check_exported_symbols: ${EXPECTED} lists no symbol")
endif()

set(unexpected ${actual})
list(REMOVE_ITEM unexpected ${expected})
set(missing ${expected})
if(actual)
  list(REMOVE_ITEM missing ${actual})
endif()

if(unexpected OR missing)
  list(JOIN unexpected " " unexpected_text)
  list(JOIN missing " " missing_text)
  message(FATAL_ERROR
    "exported symbols of ${LIBRARY} differ from ${EXPECTED}\n"
    "  exported but not listed: ${unexpected_text}\n"
    "  listed but not exported: ${missing_text}")
endif()
list(LENGTH actual count)
message(STATUS "${LIBRARY}: the ${count} exported symbols match ${EXPECTED}")

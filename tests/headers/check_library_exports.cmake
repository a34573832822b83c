# Compares the functions that a built library defines for its callers with its export list.
#
#   cmake -DLIBRARY=libZEMCORE2.so -DEXPORT_LIST=ZEMCORE2.map -DNM=nm -P check_library_exports.cmake
#
# It fails for a name of the list that the library does not define (an export still missing), and for
# a function that the library exports beyond its list.
cmake_minimum_required(VERSION 3.25)

foreach(required LIBRARY EXPORT_LIST NM)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "check_library_exports: ${required} is not set")
  endif()
endforeach()

file(STRINGS ${EXPORT_LIST} lines REGEX "^[ \t]*zem[A-Za-z0-9_]*;")
set(listed)
foreach(line ${lines})
  string(REGEX REPLACE "^[ \t]*(zem[A-Za-z0-9_]*);.*$" "\\1" name "${line}")
  list(APPEND listed ${name})
endforeach()

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "check_library_exports: ${NM} cannot read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[ \t][TtWi][ \t]+[A-Za-z_][A-Za-z0-9_]*" entries "${symbols}")
set(defined)
foreach(entry ${entries})
  string(REGEX REPLACE "^.*[ \t]" "" name "${entry}")
  list(APPEND defined ${name})
endforeach()

set(failed FALSE)
foreach(name ${listed})
  if(NOT name IN_LIST defined)
    message(STATUS "listed but not defined: ${name}")
    set(failed TRUE)
  endif()
endforeach()
foreach(name ${defined})
  if(NOT name IN_LIST listed)
    message(STATUS "exported but not listed: ${name}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "check_library_exports: ${LIBRARY} does not export exactly its list")
endif()

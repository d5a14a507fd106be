# Script mode: writes DEF, a module-definition file of every function that the import library
# IMPORT declares for DLL, as its symbol table (NM) lists them: each symbol PREFIX<name>
# (__imp_ for 64-bit, __imp__ for 32-bit) declares <name>.
execute_process(COMMAND ${NM} ${IMPORT} OUTPUT_VARIABLE _symbols RESULT_VARIABLE _failed)
if(_failed)
  message(FATAL_ERROR "${NM} could not read ${IMPORT}")
endif()
string(REGEX MATCHALL "[ \t]I ${PREFIX}[^\r\n]+" _imports "${_symbols}")
set(_names "")
foreach(_line IN LISTS _imports)
  string(REGEX REPLACE "^[ \t]I ${PREFIX}" "" _name "${_line}")
  list(APPEND _names "${_name}")
endforeach()
list(REMOVE_DUPLICATES _names)
list(JOIN _names "\n  " _body)
file(WRITE ${DEF} "LIBRARY ${DLL}\nEXPORTS\n  ${_body}\n")

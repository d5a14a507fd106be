# Script mode: writes DEF, a module-definition file of every function that the import library
# IMPORT declares for DLL, as its symbol table (NM) lists them.
execute_process(COMMAND ${NM} ${IMPORT} OUTPUT_VARIABLE _symbols RESULT_VARIABLE _failed)
if(_failed)
  message(FATAL_ERROR "${NM} could not read ${IMPORT}")
endif()
string(REGEX MATCHALL "[ \t]I __imp_[^\r\n]+" _imports "${_symbols}")
set(_names "")
foreach(_line IN LISTS _imports)
  string(REGEX REPLACE "^[ \t]I __imp_" "" _name "${_line}")
  # The 32-bit import names carry the C prefix "_"; a def names the function without it.
  if(_name MATCHES "^_.*@[0-9]+$")
    string(SUBSTRING "${_name}" 1 -1 _name)
  endif()
  list(APPEND _names "${_name}")
endforeach()
list(REMOVE_DUPLICATES _names)
list(JOIN _names "\n  " _body)
file(WRITE ${DEF} "LIBRARY ${DLL}\nEXPORTS\n  ${_body}\n")

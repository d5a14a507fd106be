# Script mode: writes DEF, a module-definition file of every function that the import library
# IMPORT declares for DLL, as its symbol table (NM) lists them; UNDERSCORED for a 32-bit one.
execute_process(COMMAND ${NM} ${IMPORT} OUTPUT_VARIABLE _symbols RESULT_VARIABLE _failed)
if(_failed)
  message(FATAL_ERROR "${NM} could not read ${IMPORT}")
endif()
string(REGEX MATCHALL "[ \t]I __imp_[^\r\n]+" _imports "${_symbols}")
set(_names "")
foreach(_line IN LISTS _imports)
  string(REGEX REPLACE "^[ \t]I __imp_" "" _name "${_line}")
  # Every 32-bit C name carries the prefix "_" (stdcall and cdecl alike); a def names the
  # function without it.
  if(UNDERSCORED AND _name MATCHES "^_")
    string(SUBSTRING "${_name}" 1 -1 _name)
  endif()
  list(APPEND _names "${_name}")
endforeach()
list(REMOVE_DUPLICATES _names)
list(JOIN _names "\n  " _body)
file(WRITE ${DEF} "LIBRARY ${DLL}\nEXPORTS\n  ${_body}\n")

# Delay-import libraries: a program linked with one loads the DLL at the first call of one of
# its functions (the delay-import table, resolved by libdelayimp's helper) instead of at its
# start. A batch run that starts nothing then never loads the common controls, whose load
# alone connects to the display. Made from the toolchain's own import libraries, so every
# function they declare is there.
set(_delay_dir ${CMAKE_BINARY_DIR}/delayimp)
file(MAKE_DIRECTORY ${_delay_dir})

# Sets <out_var> to the delay-import library of lib<name>.a, whose DLL is <dll>.
function(tolvane_delay_import_library out_var name dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${name}.a
                  OUTPUT_VARIABLE _import OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_import}" OR NOT EXISTS "${_import}")
    message(FATAL_ERROR "no import library lib${name}.a for the delay import of ${dll}")
  endif()
  set(_underscored OFF)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(_underscored ON)
  endif()
  set(_def ${_delay_dir}/${name}.def)
  set(_lib ${_delay_dir}/lib${name}_delay.a)
  add_custom_command(OUTPUT ${_lib}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DIMPORT=${_import} -DDLL=${dll} -DDEF=${_def} -DUNDERSCORED=${_underscored}
            -P ${CMAKE_SOURCE_DIR}/cmake/delay_def.cmake
    # -k: the functions are imported by their plain names (the 32-bit def carries @n).
    COMMAND ${CMAKE_DLLTOOL} -k --input-def ${_def} --output-delaylib ${_lib} --dllname ${dll}
    DEPENDS ${_import} ${CMAKE_SOURCE_DIR}/cmake/delay_def.cmake
    VERBATIM)
  add_custom_target(delay_${name} DEPENDS ${_lib})
  add_library(${name}_delay STATIC IMPORTED)
  set_target_properties(${name}_delay PROPERTIES IMPORTED_LOCATION ${_lib})
  add_dependencies(${name}_delay delay_${name})
  set(${out_var} ${name}_delay PARENT_SCOPE)
endfunction()

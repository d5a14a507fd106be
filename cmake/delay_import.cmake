# Delay-import libraries: a program linked with one loads the DLL at the first call of one of
# its functions (the delay-import table, resolved by libdelayimp's helper) instead of at its
# start. A batch run that starts nothing then never loads the common controls, whose load
# alone connects to the display. Made from the toolchain's own import libraries, so every
# function they declare is there.
set(_delay_dir ${CMAKE_BINARY_DIR}/delayimp)
file(MAKE_DIRECTORY ${_delay_dir})

# Sets <out_var> to the delay-import library of lib<name>.a, whose DLL is <dll>. 64-bit only:
# the 32-bit linker (binutils 2.40) drops the code of dlltool's 32-bit delay stubs, so a call
# through one jumps to address 0.
function(tolvane_delay_import_library out_var name dll)
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
    message(FATAL_ERROR "delay imports are made for 64-bit programs only")
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${name}.a
                  OUTPUT_VARIABLE _import OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_import}" OR NOT EXISTS "${_import}")
    message(FATAL_ERROR "no import library lib${name}.a for the delay import of ${dll}")
  endif()
  set(_def ${_delay_dir}/${name}.def)
  set(_lib ${_delay_dir}/lib${name}_delay.a)
  add_custom_command(OUTPUT ${_lib}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DIMPORT=${_import} -DDLL=${dll} -DDEF=${_def}
            -P ${CMAKE_SOURCE_DIR}/cmake/delay_def.cmake
    COMMAND ${CMAKE_DLLTOOL} --input-def ${_def} --output-delaylib ${_lib} --dllname ${dll}
    DEPENDS ${_import} ${CMAKE_SOURCE_DIR}/cmake/delay_def.cmake
    VERBATIM)
  add_custom_target(delay_${name} DEPENDS ${_lib})
  add_library(${name}_delay STATIC IMPORTED)
  set_target_properties(${name}_delay PROPERTIES IMPORTED_LOCATION ${_lib})
  add_dependencies(${name}_delay delay_${name})
  set(${out_var} ${name}_delay PARENT_SCOPE)
endfunction()

# Delay-import libraries: a program linked with one loads the DLL at the first call of one of
# its functions (the delay-import table, resolved by libdelayimp's helper) instead of at its
# start. A batch run that starts nothing then never loads the common controls, whose load
# alone connects to the display. Made from the toolchain's own import libraries, so every
# function they declare is there.
set(_delay_dir ${CMAKE_BINARY_DIR}/delayimp)
file(MAKE_DIRECTORY ${_delay_dir})

# 32-bit names carry a leading underscore: __imp__MessageBoxW@16 declares MessageBoxW@16.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(_imp_prefix __imp_)
else()
  set(_imp_prefix __imp__)
  # The 32-bit linker (i386 PE only) leaves out the code section of an import library member
  # whose function symbol nothing calls: with __declspec(dllimport) callers reference only
  # __imp_ symbols, so that is every stub. A delay stub's import slot starts out pointing into
  # that code (to the half that calls the helper), so the slot would stay 0. The check looks for
  # a section with code and relocations: marked as data, the stubs stay in. Renamed, as PE
  # objects take the code flag from the name .text; .text$* still goes into the program's
  # .text, which is executable.
  set(_keep_stubs COMMAND ${CMAKE_OBJCOPY}
      "--rename-section=.text=.text$delay,contents,alloc,load,readonly,data")
endif()

# Sets <out_var> to the delay-import library of lib<name>.a, whose DLL is <dll>.
function(tolvane_delay_import_library out_var name dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${name}.a
                  OUTPUT_VARIABLE _import OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_import}" OR NOT EXISTS "${_import}")
    message(FATAL_ERROR "no import library lib${name}.a for the delay import of ${dll}")
  endif()
  set(_def ${_delay_dir}/${name}.def)
  set(_lib ${_delay_dir}/lib${name}_delay.a)
  if(_keep_stubs)
    set(_keep ${_keep_stubs} ${_lib})
  else()
    set(_keep "")
  endif()
  add_custom_command(OUTPUT ${_lib}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DIMPORT=${_import} -DPREFIX=${_imp_prefix}
            -DDLL=${dll} -DDEF=${_def} -P ${CMAKE_SOURCE_DIR}/cmake/delay_def.cmake
    COMMAND ${CMAKE_DLLTOOL} --input-def ${_def} --output-delaylib ${_lib} --dllname ${dll}
    ${_keep}
    DEPENDS ${_import} ${CMAKE_SOURCE_DIR}/cmake/delay_def.cmake
            ${CMAKE_SOURCE_DIR}/cmake/delay_import.cmake
    VERBATIM)
  add_custom_target(delay_${name} DEPENDS ${_lib})
  add_library(${name}_delay STATIC IMPORTED)
  set_target_properties(${name}_delay PROPERTIES IMPORTED_LOCATION ${_lib})
  add_dependencies(${name}_delay delay_${name})
  set(${out_var} ${name}_delay PARENT_SCOPE)
endfunction()

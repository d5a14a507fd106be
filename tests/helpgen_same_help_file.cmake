# Runs the help generator built for Windows on the help source and compares what it writes with
# the host build's TOLVANE.HLP and TOLVANE.CNT, byte for byte.
# cmake -DEMULATOR=... -DHELPGEN=helpgen.exe -DSOURCE=docs/help -DEXPECTED=bin -DWORK=dir -P this
foreach(var HELPGEN SOURCE EXPECTED WORK)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# A fresh folder, so that files of an earlier run are never compared.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A relative source path: the Windows program takes no Linux paths, and Wine maps the working folder.
file(RELATIVE_PATH source ${WORK} ${SOURCE})
execute_process(COMMAND ${EMULATOR} ${HELPGEN} ${source} TOLVANE.HLP TOLVANE.CNT
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "helpgen.exe ended with ${rc}")
endif()

set(sizes "")
foreach(name TOLVANE.HLP TOLVANE.CNT)
  if(NOT EXISTS ${EXPECTED}/${name})
    message(FATAL_ERROR "the host build wrote no ${EXPECTED}/${name}")
  endif()
  if(NOT EXISTS ${WORK}/${name})
    message(FATAL_ERROR "helpgen.exe wrote no ${name}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED}/${name} ${WORK}/${name}
    RESULT_VARIABLE differs)
  if(NOT differs STREQUAL "0")
    message(FATAL_ERROR "${WORK}/${name} differs from ${EXPECTED}/${name}")
  endif()
  file(SIZE ${WORK}/${name} size)
  if(size EQUAL 0)
    message(FATAL_ERROR "${name} is empty")
  endif()
  list(APPEND sizes "${name} ${size} bytes")
endforeach()
list(JOIN sizes ", " sizes)
message(STATUS "helpgen.exe wrote the host build's bytes: ${sizes}")

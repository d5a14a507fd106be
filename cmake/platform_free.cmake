# The platform-free sources: every .cpp under platform/, settings/ and tolvane/ whose first line is
# "// platform-free". They go into the programs and into the native build and its tests, so a
# file that carries the marker but needs Win32 fails the native build.
#
# As a script (cmake -DSOURCE_DIR=... -DLISTED=... -DSTAMP=... -P platform_free.cmake) it checks
# that the configured list is still the marked files, and fails the build when a marker was
# added or removed since the last configure.
function(tolvane_platform_free_sources source_dir out)
  file(GLOB _candidates ${source_dir}/platform/*.cpp ${source_dir}/settings/*.cpp ${source_dir}/tolvane/*/*.cpp)
  set(_found)
  foreach(_file IN LISTS _candidates)
    file(STRINGS ${_file} _first LIMIT_COUNT 1)
    if(_first STREQUAL "// platform-free")
      file(RELATIVE_PATH _relative ${source_dir} ${_file})
      list(APPEND _found ${_relative})
    endif()
  endforeach()
  list(SORT _found)
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  tolvane_platform_free_sources(${SOURCE_DIR} _now)
  string(REPLACE "," ";" _listed "${LISTED}")
  if(NOT _now STREQUAL _listed)
    message(FATAL_ERROR "The platform-free files changed (now: ${_now}); run cmake again so the native build takes them.")
  endif()
  file(TOUCH ${STAMP})
endif()

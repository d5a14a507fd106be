# Windows build (MinGW-w64): the two programs, the in-process tests and the black-box tests.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
# Only the DLLs every Windows has: the C and C++ runtimes go in statically.
set(_static_link -static -static-libgcc -static-libstdc++)
# Sections the programs never reach are left out of them.
add_compile_options(-ffunction-sections -fdata-sections)
set(_program_link ${_static_link} -Wl,--gc-sections -s)

add_library(tolvane_platform STATIC
  platform/ansi.cpp
  platform/text.cpp
  platform/registry.cpp
  platform/prompts.cpp
  platform/dialog.cpp
  platform/dialog_prompts.cpp
  platform/folder_picker.cpp
  platform/instance.cpp
  platform/window.cpp
  platform/html_help.cpp
  platform/message_owner.cpp
  settings/settings_store.cpp
)
target_include_directories(tolvane_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tolvane_platform PUBLIC tolvane_rules advapi32 user32 gdi32)

file(GLOB _core_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tolvane/*/*.cpp)
list(FILTER _core_sources EXCLUDE REGEX "/tolvane/startup/winmain\\.cpp$")
foreach(_rule ${TOLVANE_RULES_SOURCES})
  list(REMOVE_ITEM _core_sources ${CMAKE_SOURCE_DIR}/${_rule})
endforeach()
add_library(tolvane_core_code STATIC ${_core_sources})
target_link_libraries(tolvane_core_code PUBLIC tolvane_platform uuid gdi32)
# The 32-bit program's size goal (1 MiB): its window, shell and start code is built for size;
# the platform-free rules, where large lists are sorted, read and written, keep -O2.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_compile_options(tolvane_core_code PRIVATE -Os)
  target_compile_options(tolvane_platform PRIVATE -Os)
endif()
# The shell's libraries. The tests, benchmarks and tools import them at their start; the program
# at their first use (delay_import.cmake), so a batch run loads only what it needs.
set(_shell_libraries comctl32 comdlg32 shell32 shlwapi ole32)
add_library(tolvane_core INTERFACE)
target_link_libraries(tolvane_core INTERFACE tolvane_core_code ${_shell_libraries})

# The project's version as numbers (a minor "02" is 2) and text, for the resources and the code.
math(EXPR TOLVANE_VERSION_MAJOR "${PROJECT_VERSION_MAJOR}+0")
math(EXPR TOLVANE_VERSION_MINOR "${PROJECT_VERSION_MINOR}+0")
math(EXPR TOLVANE_VERSION_PATCH "0${PROJECT_VERSION_PATCH}+0")
set(_generated ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/version.h.in ${_generated}/tolvane_version.h @ONLY)
target_include_directories(tolvane_core_code PUBLIC ${_generated})

set(_tolvane_rc ${CMAKE_SOURCE_DIR}/tolvane/resources/tolvane.rc)
set_source_files_properties(${_tolvane_rc} PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/tolvane/resources/resource.h;${CMAKE_SOURCE_DIR}/tolvane/resources/about.rc;${CMAKE_SOURCE_DIR}/tolvane/resources/about.h;${CMAKE_SOURCE_DIR}/tolvane/resources/app.ico;${CMAKE_SOURCE_DIR}/tolvane/resources/tvd.ico;${CMAKE_SOURCE_DIR}/tolvane/resources/tolvane.manifest;${_generated}/tolvane_version.h")
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001 -I ${_generated}")

add_executable(tolvane WIN32 tolvane/startup/winmain.cpp ${_tolvane_rc})
set_target_properties(tolvane PROPERTIES OUTPUT_NAME TOLVANE SUFFIX .EXE)
# The window libraries are delay imports too: a batch run with nothing to say (texts come from
# the resources through the kernel) loads neither. The platform library comes again before the
# delay imports: its own calls must find them there, not in import libraries that load at the
# start.
include(${CMAKE_CURRENT_LIST_DIR}/delay_import.cmake)
set(_delayed_libraries "")
foreach(_name IN LISTS _shell_libraries ITEMS user32 gdi32)
  tolvane_delay_import_library(_delayed ${_name} ${_name}.dll)
  list(APPEND _delayed_libraries ${_delayed})
endforeach()
target_link_libraries(tolvane PRIVATE tolvane_core_code tolvane_platform ${_delayed_libraries} delayimp)
target_link_options(tolvane PRIVATE ${_program_link} -municode)

# QUENFAR: the settings remover. It takes the settings store and the few platform helpers it
# needs as sources of its own, so nothing else of TOLVANE reaches it.
set(_quenfar_rc ${CMAKE_SOURCE_DIR}/quenfar/quenfar.rc)
set_source_files_properties(${_quenfar_rc} PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/quenfar/resource.h;${CMAKE_SOURCE_DIR}/quenfar/quenfar.ico;${CMAKE_SOURCE_DIR}/quenfar/quenfar.manifest;${_generated}/tolvane_version.h")
add_executable(quenfar WIN32
  quenfar/winmain.cpp
  quenfar/mdl_quenfar.cpp
  settings/settings_store.cpp
  settings/setting_number.cpp
  platform/inserts.cpp
  platform/registry.cpp
  platform/text.cpp
  platform/prompts.cpp
  platform/instance.cpp
  ${_quenfar_rc})
set_target_properties(quenfar PROPERTIES OUTPUT_NAME QUENFAR SUFFIX .EXE)
target_include_directories(quenfar PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(quenfar PRIVATE advapi32 user32)
target_link_options(quenfar PRIVATE ${_program_link} -municode)

# Help file, generated from docs/help on every build by the platform-free generator. On Windows
# the generator is a program of this build; a cross build makes it with the host compiler and
# builds the Windows one only to check that it writes the same bytes.
file(GLOB _helpgen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/helpgen/*.cpp ${CMAKE_SOURCE_DIR}/helpgen/*.h)
file(GLOB _helpgen_cpp CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/helpgen/*.cpp)
file(GLOB _help_source CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/help/*)
set(_helpgen_lib_cpp ${_helpgen_cpp})
list(REMOVE_ITEM _helpgen_lib_cpp ${CMAKE_SOURCE_DIR}/helpgen/main.cpp)
add_library(helpgen_lib STATIC ${_helpgen_lib_cpp})
target_include_directories(helpgen_lib PUBLIC ${CMAKE_SOURCE_DIR})
add_executable(helpgen_win helpgen/main.cpp)
# Beside the build's files, not in bin/ with the programs that ship.
set_target_properties(helpgen_win PROPERTIES OUTPUT_NAME helpgen RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(helpgen_win PRIVATE helpgen_lib)
target_link_options(helpgen_win PRIVATE ${_static_link})
if(CMAKE_CROSSCOMPILING)
  set(_helpgen ${CMAKE_BINARY_DIR}/helpgen)
  add_custom_command(OUTPUT ${_helpgen}
    COMMAND c++ -std=c++20 -O2 ${TOLVANE_WARNINGS} -I${CMAKE_SOURCE_DIR} ${_helpgen_cpp} -o ${_helpgen}
    DEPENDS ${_helpgen_sources}
    COMMENT "Building the help generator with the host compiler"
    VERBATIM)
else()
  set(_helpgen helpgen_win)
endif()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/TOLVANE.HLP ${CMAKE_BINARY_DIR}/bin/TOLVANE.CNT
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
  COMMAND ${_helpgen} ${CMAKE_SOURCE_DIR}/docs/help ${CMAKE_BINARY_DIR}/bin/TOLVANE.HLP ${CMAKE_BINARY_DIR}/bin/TOLVANE.CNT
  DEPENDS ${_helpgen} ${_help_source}
  COMMENT "Generating TOLVANE.HLP"
  VERBATIM)
add_custom_target(help_file ALL DEPENDS ${CMAKE_BINARY_DIR}/bin/TOLVANE.HLP ${CMAKE_BINARY_DIR}/bin/TOLVANE.CNT)

# Compiled HTML help from the same source: the generator writes the project, chmcmd compiles it.
# A build without chmcmd (a Windows runner) can leave it out; a release never does.
option(TOLVANE_HTML_HELP "Compile TOLVANE.CHM with chmcmd" ON)
if(TOLVANE_HTML_HELP)
find_program(TOLVANE_CHMCMD chmcmd)
if(NOT TOLVANE_CHMCMD)
  message(FATAL_ERROR "chmcmd, which compiles TOLVANE.CHM, was not found: run tools/setup (Debian package fp-utils)")
endif()
set(_chm_project ${CMAKE_BINARY_DIR}/help_html)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/TOLVANE.CHM
  # A fresh folder, so that no page of a removed topic is compiled in and, as chmcmd ends with 0
  # even when it fails, so that the copy finds no file then and the build stops.
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_chm_project}
  COMMAND ${_helpgen} --html ${CMAKE_SOURCE_DIR}/docs/help ${_chm_project}/TOLVANE.HHP
  COMMAND ${CMAKE_COMMAND} -E chdir ${_chm_project} ${TOLVANE_CHMCMD} TOLVANE.HHP
  COMMAND ${CMAKE_COMMAND} -E copy ${_chm_project}/TOLVANE.CHM ${CMAKE_BINARY_DIR}/bin/TOLVANE.CHM
  DEPENDS ${_helpgen} ${_help_source}
  COMMENT "Generating TOLVANE.CHM"
  VERBATIM)
add_custom_target(html_help_file ALL DEPENDS ${CMAKE_BINARY_DIR}/bin/TOLVANE.CHM)
endif()

# Tests ---------------------------------------------------------------------
if(NOT EXISTS ${TOLVANE_GTEST_DIR}/CMakeLists.txt)
  message(STATUS "GoogleTest sources not found in ${TOLVANE_GTEST_DIR}: building the programs only")
  return()
endif()
add_subdirectory(${TOLVANE_GTEST_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

file(GLOB _win_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/*.cpp)
add_executable(win_tests ${_win_tests} ${_tolvane_rc})
target_link_libraries(win_tests PRIVATE tolvane_core GTest::gtest version)
# The version test reads both programs beside it.
add_dependencies(win_tests tolvane quenfar)
target_link_options(win_tests PRIVATE ${_static_link} -municode)
gtest_add_tests(TARGET win_tests SOURCES ${_win_tests} TEST_LIST _win_test_list)
# A test that ends the process early with code 0 must not count as passed.
set_tests_properties(${_win_test_list} PROPERTIES
  PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test" FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")

# The platform-free rules' tests again as a Windows program: 16-bit wchar_t and the Windows C++
# library, as the programs run them. One process, as Wine starts slowly.
file(GLOB _native_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*_test.cpp)
add_executable(native_tests_win ${_native_tests})
target_link_libraries(native_tests_win PRIVATE tolvane_rules helpgen_lib GTest::gtest_main)
target_link_options(native_tests_win PRIVATE ${_static_link})
# GCC 12's inliner at -O3 raises false alarms on the tests' case tables (strings taken for
# uninitialised, a vector's copy for out of bounds); the host build of the same tests checks
# them under the sanitizers, so these run at -O1 with those two warnings off.
target_compile_options(native_tests_win PRIVATE -O1 -Wno-maybe-uninitialized -Wno-array-bounds)
add_test(NAME native_tests_win COMMAND native_tests_win)
set_tests_properties(native_tests_win PROPERTIES
  PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [0-9]+ tests?\\." FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")

# The generator's tests again, under the system's text conversion; one process, as Wine starts slowly.
add_executable(helpgen_win_tests tests/native/helpgen_test.cpp tests/native/html_help_project_test.cpp)
target_link_libraries(helpgen_win_tests PRIVATE helpgen_lib GTest::gtest_main)
target_link_options(helpgen_win_tests PRIVATE ${_static_link})
add_test(NAME helpgen_win_tests COMMAND helpgen_win_tests)
set_tests_properties(helpgen_win_tests PROPERTIES
  PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [0-9]+ tests?\\." FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
if(CMAKE_CROSSCOMPILING)
  # The Windows generator, run on docs/help, must write the host build's bytes.
  add_test(NAME helpgen_win_same_help_file COMMAND ${CMAKE_COMMAND}
    "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -DHELPGEN=$<TARGET_FILE:helpgen_win>
    -DSOURCE=${CMAKE_SOURCE_DIR}/docs/help -DEXPECTED=${CMAKE_BINARY_DIR}/bin
    -DWORK=${CMAKE_BINARY_DIR}/helpgen_check -P ${CMAKE_SOURCE_DIR}/tests/helpgen_same_help_file.cmake)
  set_tests_properties(helpgen_win_same_help_file PROPERTIES
    PASS_REGULAR_EXPRESSION "wrote the host build's bytes")
endif()

# The compiled help read back: pages, index keywords, search data, Shift-JIS text.
if(TOLVANE_HTML_HELP)
find_program(TOLVANE_CHMLS chmls)
add_test(NAME html_help_file_contents COMMAND ${CMAKE_COMMAND} -DCHMLS=${TOLVANE_CHMLS}
  -DCHM=${CMAKE_BINARY_DIR}/bin/TOLVANE.CHM -DSOURCE=${CMAKE_SOURCE_DIR}/docs/help
  -DWORK=${CMAKE_BINARY_DIR}/chm_check -P ${CMAKE_SOURCE_DIR}/tests/chm_contents.cmake)
set_tests_properties(html_help_file_contents PROPERTIES
  PASS_REGULAR_EXPRESSION "holds every topic, keyword and Japanese title")
endif()

add_executable(probe tests/e2e/probe/probe.cpp)
set_target_properties(probe PROPERTIES OUTPUT_NAME PROBE SUFFIX .EXE)
target_include_directories(probe PRIVATE ${CMAKE_SOURCE_DIR})
target_link_options(probe PRIVATE ${_static_link} -municode -mwindows)

file(GLOB _e2e_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
add_executable(e2e_tests ${_e2e_tests})
target_link_libraries(e2e_tests PRIVATE tolvane_platform ole32 uuid GTest::gtest)
target_include_directories(e2e_tests PRIVATE ${_generated})
target_link_options(e2e_tests PRIVATE ${_static_link} -municode)
add_dependencies(e2e_tests tolvane probe quenfar)
# The editor's run tests start the probe in place of the program.
add_dependencies(win_tests probe)
# The tests of window places need a display that Wine sees as two monitors (tools/two-monitors):
# label two_monitors, which a test preset of its own runs.
set(_two_monitor_tests ${_e2e_tests})
list(FILTER _two_monitor_tests INCLUDE REGEX "/placement_test\\.cpp$")
list(FILTER _e2e_tests EXCLUDE REGEX "/placement_test\\.cpp$")
gtest_add_tests(TARGET e2e_tests SOURCES ${_e2e_tests} TEST_LIST _e2e_test_list)
gtest_add_tests(TARGET e2e_tests SOURCES ${_two_monitor_tests} TEST_LIST _two_monitor_test_list)
set_tests_properties(${_two_monitor_test_list} PROPERTIES LABELS two_monitors)
set_tests_properties(${_e2e_test_list} ${_two_monitor_test_list} PROPERTIES RUN_SERIAL ON
  PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test" FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")

add_executable(startup_bench bench/startup_bench.cpp tests/e2e/driver.cpp)
target_link_libraries(startup_bench PRIVATE tolvane_platform)
target_link_options(startup_bench PRIVATE ${_static_link} -municode)
add_dependencies(startup_bench tolvane probe)

add_executable(data_file_bench bench/data_file_bench.cpp)
target_link_libraries(data_file_bench PRIVATE tolvane_core)
target_link_options(data_file_bench PRIVATE ${_static_link} -municode)

add_executable(make_demo examples/make_demo.cpp ${_tolvane_rc})
target_link_libraries(make_demo PRIVATE tolvane_core)
target_link_options(make_demo PRIVATE ${_static_link} -municode)

add_executable(spawn_floor bench/spawn_floor.cpp)
target_link_options(spawn_floor PRIVATE ${_static_link} -municode)
add_executable(batch_bench bench/batch_bench.cpp)
target_link_libraries(batch_bench PRIVATE tolvane_platform)
target_link_options(batch_bench PRIVATE ${_static_link} -municode)
add_dependencies(batch_bench tolvane probe spawn_floor)
add_executable(placement_bench bench/placement_bench.cpp)
target_link_libraries(placement_bench PRIVATE tolvane_platform)
target_link_options(placement_bench PRIVATE ${_static_link} -municode)
add_dependencies(placement_bench tolvane probe)

add_executable(open_bench bench/open_bench.cpp tests/e2e/driver.cpp ${_tolvane_rc})
target_link_libraries(open_bench PRIVATE tolvane_core)
target_link_options(open_bench PRIVATE ${_static_link} -municode)
add_dependencies(open_bench tolvane)

add_executable(icons_bench bench/icons_bench.cpp ${_tolvane_rc})
target_link_libraries(icons_bench PRIVATE tolvane_core)
target_link_options(icons_bench PRIVATE ${_static_link} -municode)


add_executable(completion_bench bench/completion_bench.cpp ${_tolvane_rc})
target_link_libraries(completion_bench PRIVATE tolvane_core)
target_link_options(completion_bench PRIVATE ${_static_link} -municode)

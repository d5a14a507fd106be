# Host build: the platform-free code only, under the sanitizers, plus the fuzz targets under clang.
if(TOLVANE_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(tolvane_rules PUBLIC ${_san})
  target_link_options(tolvane_rules PUBLIC ${_san})
endif()

add_subdirectory(${TOLVANE_GTEST_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

file(GLOB _native_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*_test.cpp)
add_executable(native_tests ${_native_tests})
target_link_libraries(native_tests PRIVATE tolvane_rules GTest::gtest_main)
gtest_discover_tests(native_tests DISCOVERY_TIMEOUT 60)

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  file(GLOB _fuzzers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  foreach(_f ${_fuzzers})
    get_filename_component(_name ${_f} NAME_WE)
    add_executable(${_name} ${_f})
    target_compile_options(${_name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${_name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${_name} PRIVATE tolvane_rules)
  endforeach()
endif()

# Benchmarks build optimised, without the sanitizers, whatever the preset.
add_library(tolvane_rules_fast STATIC ${TOLVANE_RULES_SOURCES})
target_include_directories(tolvane_rules_fast PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(tolvane_rules_fast PRIVATE -O2)
add_executable(codec_bench bench/codec_bench.cpp)
target_compile_options(codec_bench PRIVATE -O2)
target_link_libraries(codec_bench PRIVATE tolvane_rules_fast)

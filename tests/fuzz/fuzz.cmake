# The fuzz build (QUIRB_FUZZ=ON, clang only): the library instrumented for libFuzzer with the
# address and undefined-behaviour sanitizers, one executable per target, and a short run of each
# as a test. Included from the top-level CMakeLists, which stops after it: this build makes
# nothing else.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QUIRB_FUZZ needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
endif()

set(QUIRB_FUZZ_SECONDS 15 CACHE STRING "Seconds each fuzz target runs as a test")
set(FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_compile_options(quirb_lib PUBLIC -fsanitize=fuzzer-no-link ${FUZZ_SANITIZERS})
# Everything defined so far (the program, its host modules) is left out of this build; the
# library is built as the fuzz targets need it.
get_property(QUIRB_OTHER_TARGETS DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
foreach(other ${QUIRB_OTHER_TARGETS})
  if(NOT other STREQUAL "quirb_lib")
    set_target_properties(${other} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endforeach()

enable_testing()
# One target per tests/fuzz/fuzz_NAME.cpp.
file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
foreach(source ${FUZZ_SOURCES})
  get_filename_component(target ${source} NAME_WE)
  string(REGEX REPLACE "^fuzz_" "" target ${target})
  add_executable(fuzz_${target} ${source} tests/fuzz/harness.cpp)
  target_include_directories(fuzz_${target} PRIVATE tests/fuzz)
  target_link_libraries(fuzz_${target} PRIVATE quirb_lib)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZERS})
  add_test(NAME fuzz/${target}
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/fuzz/run.sh ${CMAKE_BINARY_DIR} ${target} ${QUIRB_FUZZ_SECONDS})
endforeach()

# The fuzz runs join the suite only where clang can build a libFuzzer target; the targets are
# built by their own project (tests/fuzz), so the g++ build never compiles them.
find_program(SL_CLANGXX clang++)
if(NOT SL_CLANGXX)
  message(STATUS "fuzz tests: no clang++, skipped")
  return()
endif()
set(probe_dir ${CMAKE_BINARY_DIR}/fuzz-probe)
file(WRITE ${probe_dir}/probe.cpp
  "#include <cstddef>\n#include <cstdint>\n"
  "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
execute_process(
  COMMAND ${SL_CLANGXX} -fsanitize=fuzzer,address,undefined ${probe_dir}/probe.cpp
          -o ${probe_dir}/probe
  RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
if(NOT probe_result EQUAL 0)
  message(STATUS "fuzz tests: ${SL_CLANGXX} cannot build a libFuzzer target, skipped")
  return()
endif()

set(SL_FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz target runs in the test suite")
foreach(target console_line store_open)
  add_test(NAME Fuzz.${target}
    COMMAND ${CMAKE_COMMAND} -E env SL_CLANGXX=${SL_CLANGXX} ${CMAKE_CURRENT_LIST_DIR}/run.sh ${CMAKE_BINARY_DIR}/fuzz ${SL_FUZZ_SECONDS} ${target})
  # One build folder: the runs take turns.
  set_tests_properties(Fuzz.${target} PROPERTIES RESOURCE_LOCK fuzz-build TIMEOUT 600)
endforeach()

# The helpers that make Vexilo's targets: warnings, libraries, programs, tests, fuzz
# targets and benchmarks, so that every target of a kind is made the same way.
function(vexilo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
endfunction()

# vexilo_library(NAME SOURCES... DEPENDS libs...): a static library of plain C++.
function(vexilo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  vexilo_warnings(${name})
endfunction()

# vexilo_program(NAME SOURCES... DEPENDS libs...): a program of the project; every one
# lands in bin/, the program folder the batch file relies on.
function(vexilo_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  vexilo_warnings(${name})
endfunction()

# vexilo_test(NAME SOURCES... DEPENDS libs...): one GoogleTest executable.
function(vexilo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VEXILO_TESTDATA="${PROJECT_SOURCE_DIR}/tests/data"
    VEXILO_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  vexilo_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 600)
endfunction()

# vexilo_fuzz(NAME SOURCES... DEPENDS libs... CORPUS dir): a fuzz target that defines
# LLVMFuzzerTestOneInput. With VEXILO_FUZZ it is a libFuzzer program; otherwise it is
# linked with a small driver that runs every file of the corpus once, as a test.
function(vexilo_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPENDS" ${ARGN})
  if(VEXILO_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz_corpus_driver.cpp)
    add_test(NAME ${name}.corpus COMMAND ${name} ${ARG_CORPUS})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  vexilo_warnings(${name})
endfunction()

# vexilo_bench(NAME SOURCES... DEPENDS libs...): one Google Benchmark program.
function(vexilo_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
  vexilo_warnings(${name})
endfunction()

# vexilo_seeded_fuzz(NAME SOURCES... DEPENDS libs...): a fuzz target named fuzz_NAME whose
# corpus make_fuzz_seeds writes (tests/support/make_fuzz_seeds.cpp, folder NAME).
function(vexilo_seeded_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  vexilo_fuzz(fuzz_${name} SOURCES ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS} CORPUS ${VEXILO_FUZZ_SEEDS}/${name})
  add_dependencies(fuzz_${name} fuzz_seeds)
endfunction()

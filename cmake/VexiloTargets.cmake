# The helpers that make Vexilo's targets: warnings, libraries, programs, tests, fuzz
# targets and benchmarks, so that every target of a kind is made the same way.
function(vexilo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
endfunction()

# The layer check (cmake/check_layers.cmake) knows which target owns each file: a
# target owns its sources, the header beside each of them, and the header-only headers
# it names (HEADERS). Records them on the target.
function(vexilo_own_files name)
  set(owned)
  foreach(file IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${file}" inside)
    if(NOT inside)
      continue()  # written at build time
    endif()
    list(APPEND owned ${file})
    cmake_path(REPLACE_EXTENSION file .h OUTPUT_VARIABLE header)
    if(EXISTS ${header})
      list(APPEND owned ${header})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES owned)
  set_property(TARGET ${name} PROPERTY VEXILO_OWNED_FILES ${owned})
  set_property(GLOBAL APPEND PROPERTY VEXILO_LAYER_TARGETS ${name})
endfunction()

# vexilo_library(NAME SOURCES... [HEADERS...] DEPENDS libs...): a static library of
# plain C++; HEADERS are its headers that have no source file.
function(vexilo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  vexilo_warnings(${name})
  vexilo_own_files(${name} ${ARG_SOURCES} ${ARG_HEADERS})
endfunction()

# vexilo_header_library(NAME HEADERS... DEPENDS libs...): headers alone (constants,
# layouts).
function(vexilo_header_library name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPENDS" ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  vexilo_own_files(${name} ${ARG_HEADERS})
endfunction()

# vexilo_program(NAME SOURCES... DEPENDS libs...): a program of the project; every one
# lands in bin/, the program folder the batch file relies on.
function(vexilo_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  vexilo_warnings(${name})
  vexilo_own_files(${name} ${ARG_SOURCES})
endfunction()

# Every target the closure of `name`'s links reaches (names as linked: project targets
# and imported ones such as Qt6::Widgets), into `out`.
function(vexilo_link_closure name out)
  set(seen)
  set(pending ${name})
  while(pending)
    list(POP_FRONT pending current)
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      if(NOT link IN_LIST seen)
        list(APPEND seen ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Writes the layer map (each target, what it links, the files it owns) and adds the
# test that checks every project include against it.
function(vexilo_layer_check)
  get_property(targets GLOBAL PROPERTY VEXILO_LAYER_TARGETS)
  set(map "")
  foreach(target IN LISTS targets)
    vexilo_link_closure(${target} links)
    get_target_property(files ${target} VEXILO_OWNED_FILES)
    string(APPEND map "target ${target}\nlinks ${links}\n")
    foreach(file IN LISTS files)
      string(APPEND map "file ${file}\n")
    endforeach()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${map}")
  if(VEXILO_BUILD_TESTS)
    add_test(NAME layers.includes
             COMMAND ${CMAKE_COMMAND} -DMAP=${CMAKE_BINARY_DIR}/layers.txt
                     -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake)
  endif()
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

# Helpers that every folder uses to declare its library, tests, fuzz targets and benchmarks.

set(KELTO_WARNINGS -Wall -Wextra -Wno-unused-parameter)

if(KELTO_SHARED_MODULES)
  set(KELTO_MODULE_KIND SHARED)
else()
  set(KELTO_MODULE_KIND STATIC)
endif()

if(KELTO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KELTO_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(KELTO_FUZZ)
  # Undefined behaviour stops the run as a crash does, so that the fuzzer keeps the input.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Relative relocations packed (DT_RELR): a start applies a few kilobytes of them instead of reading
# a megabyte, where the linker and the C library know the packed form.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" KELTO_PACKED_RELOCATIONS)
if(KELTO_PACKED_RELOCATIONS)
  add_link_options(LINKER:-z,pack-relative-relocs)
endif()

# kelto_module(<target> SOURCES ... [LIBS ...])
# A static library of one folder; includes are rooted at the project top.
function(kelto_module target)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT M_SOURCES)
    return()  # a folder whose first sources have not been written yet
  endif()
  add_library(${target} ${KELTO_MODULE_KIND} ${M_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${KELTO_WARNINGS})
  target_link_libraries(${target} PUBLIC ${M_LIBS})
endfunction()

# kelto_test(<target> SOURCES ... [LIBS ...])
# One GoogleTest executable per folder, registered with CTest as one test.
function(kelto_test target)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(KELTO_FUZZ)
    return()
  endif()
  add_executable(${target} ${T_SOURCES})
  target_compile_options(${target} PRIVATE ${KELTO_WARNINGS})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# kelto_fuzz(<name> SOURCES ... [LIBS ...])
# A libFuzzer entry point (LLVMFuzzerTestOneInput). In a fuzz build it becomes fuzz_<name>;
# in every other build it is linked with a replay driver that CTest runs over fuzz/corpus/<name>.
function(kelto_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  set(target fuzz_${name})
  if(KELTO_FUZZ)
    add_executable(${target} ${F_SOURCES})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    add_dependencies(kelto_fuzzers ${target})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  else()
    add_executable(${target} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    add_test(NAME ${target} COMMAND ${target} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  endif()
  target_compile_options(${target} PRIVATE ${KELTO_WARNINGS})
  target_link_libraries(${target} PRIVATE ${F_LIBS})
endfunction()

# kelto_bench(<name> SOURCES ... [LIBS ...]): a Google Benchmark program bench_<name>.
function(kelto_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT KELTO_BENCH)
    return()
  endif()
  set(target bench_${name})
  add_executable(${target} ${B_SOURCES})
  target_link_libraries(${target} PRIVATE ${B_LIBS} benchmark::benchmark_main)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  add_dependencies(kelto_benchmarks ${target})
endfunction()

# Adds every immediate sub-folder that has a CMakeLists.txt, so that folders can be added
# without editing their parent.
macro(kelto_add_subdirectories)
  file(GLOB _kelto_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _kelto_children)
  foreach(_kelto_child IN LISTS _kelto_children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_kelto_child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_kelto_child}/CMakeLists.txt)
      add_subdirectory(${_kelto_child})
    endif()
  endforeach()
endmacro()

add_custom_target(kelto_fuzzers)
add_custom_target(kelto_benchmarks)

# kelto_deliverable(<target> [SOURCES ...] [OWN_MODULE <module>] MODULES ...)
# A shared library that carries all the objects of the given folder modules (linking their
# static libraries alone would drop whatever no other object calls, such as exported entry
# points); what the modules link themselves comes in through their static libraries. Folders
# are read in name order and a deliverable's folder may come before those of its modules, so
# the library is made once the whole tree is read, from the modules there are then (a folder
# whose first sources have not been written yet has none). SOURCES are relative to the calling
# folder. OWN_MODULE is the module of the deliverable's own sources: it is carried first and
# links every other module, so that what links it (the host, tests) gets the whole deliverable.
function(kelto_deliverable target)
  cmake_parse_arguments(D "" "OWN_MODULE" "SOURCES;MODULES" ${ARGN})
  list(TRANSFORM D_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  # Bracket arguments pass the values as they are now.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL
    _kelto_deliverable_define [[${target}]] [[${D_SOURCES}]] [[${D_OWN_MODULE}]] [[${D_MODULES}]])")
endfunction()

function(_kelto_deliverable_define target sources own modules)
  set(present)
  foreach(module IN LISTS modules)
    if(TARGET ${module})
      list(APPEND present ${module})
    endif()
  endforeach()
  if(own AND TARGET ${own})
    target_link_libraries(${own} PUBLIC ${present})
    list(PREPEND present ${own})
  endif()
  set(objects)
  foreach(module IN LISTS present)
    list(APPEND objects $<TARGET_OBJECTS:${module}>)
  endforeach()
  if(KELTO_SHARED_MODULES)
    # The modules are shared libraries themselves: the deliverable links them, and has an empty
    # source of its own so that it is a library even when all its code lies in modules.
    set(empty ${PROJECT_BINARY_DIR}/empty_deliverable.cpp)
    if(NOT EXISTS ${empty})
      file(WRITE ${empty} "")
    endif()
    add_library(${target} SHARED ${sources} ${empty})
    target_link_libraries(${target} PUBLIC ${present})
  else()
    add_library(${target} SHARED ${sources} ${objects})
    target_link_libraries(${target} PRIVATE ${present})
  endif()
  target_compile_options(${target} PRIVATE ${KELTO_WARNINGS})
endfunction()

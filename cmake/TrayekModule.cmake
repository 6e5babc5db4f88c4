# Helpers shared by every module: warnings, sanitizers, and one static library per source folder.

# GCC's "undefined" leaves out float-cast-overflow, which catches a float too large for the integer
# it is converted to.
set(TRAYEK_SANITIZE_FLAGS -fsanitize=address,undefined,float-cast-overflow)

# The fuzz build instruments everything for libFuzzer's coverage, and any undefined behaviour
# stops the run as a crash would. Clang 14 cannot emit the "function" check's prologue data
# beside the coverage tables in some coroutine bodies ("cannot represent a difference across
# sections"), so that one check is left out.
set(TRAYEK_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
                      -fno-sanitize=function -fno-sanitize-recover=undefined,float-cast-overflow)

function(trayek_sanitize target)
  if(TRAYEK_FUZZ)
    target_compile_options(${target} PRIVATE ${TRAYEK_FUZZ_FLAGS} -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined,float-cast-overflow)
  elseif(TRAYEK_SANITIZE)
    target_compile_options(${target} PRIVATE ${TRAYEK_SANITIZE_FLAGS} -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC ${TRAYEK_SANITIZE_FLAGS})
  endif()
endfunction()

# Precompiled headers: nearly every file includes the JSON, maths and formatting libraries through
# the engine's core headers, and parsing them took about half of each file's compile time. One
# header is built per build tree (two with the tests: gtest and gmock on top) and every target
# reuses it, so the targets must all compile with the same flags and definitions: they get them
# from trayek_warnings below. A compiler cache cannot store files built against a precompiled header
# without loosening its checks, so with one as the launcher the default is off. So it is where
# warnings are errors: GCC 12 inlines differently behind the header and then reports false
# -Warray-bounds overflows in std::string concatenation; the warnings build stays the build that
# every developer makes.
set(trayek_pch_default ON)
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" OR TRAYEK_WERROR)
  set(trayek_pch_default OFF)
endif()
option(TRAYEK_PCH "Reuse one precompiled header of the heavy third-party headers in every target"
       ${trayek_pch_default})
set(TRAYEK_PCH_HEADERS
    <algorithm> <array> <chrono> <cmath> <cstdint> <filesystem> <fstream> <functional> <map>
    <memory> <optional> <sstream> <string> <string_view> <unordered_map> <vector>
    <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)

# trayek_pch_target(<name> [DEPS <targets...>] HEADERS <headers...>): the target whose header the
# others reuse. It compiles one empty file, with the flags every target gets.
function(trayek_pch_target name)
  cmake_parse_arguments(P "" "" "DEPS;HEADERS" ${ARGN})
  set(src ${CMAKE_BINARY_DIR}/stubs/${name}.cpp)
  file(WRITE ${src} "// the precompiled header's own translation unit\n")
  add_library(${name} OBJECT ${src})
  target_link_libraries(${name} PRIVATE ${P_DEPS})
  trayek_warnings(${name})
  target_precompile_headers(${name} PRIVATE ${P_HEADERS})
endfunction()

function(trayek_use_pch target pch)
  if(TRAYEK_PCH AND TARGET ${pch})
    set_property(TARGET ${target} PROPERTY TRAYEK_PCH_SET ON)
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endif()
endfunction()

function(trayek_warnings target)
  # The libraries' public definitions (fmt's among them) are the same in every target, so that
  # the shared precompiled header stays valid for each.
  target_link_libraries(${target} PRIVATE fmt::fmt)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wno-missing-field-initializers)
  if(TRAYEK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # A unity build compiles each source as if it were a header of the batch's file, so GCC takes a
  # class a source defines around a type of its own unnamed namespace (a coroutine's frame among
  # them) for a header's class that other files could not name.
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  trayek_sanitize(${target})
  target_compile_definitions(${target} PUBLIC GLM_ENABLE_EXPERIMENTAL)
  get_target_property(pch_set ${target} TRAYEK_PCH_SET)
  if(NOT target MATCHES "^trayek_pch" AND NOT pch_set)
    trayek_use_pch(${target} trayek_pch)
  endif()
endfunction()

# trayek_module(<target> DIR <folder> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# Builds every .cpp of the folder (recursively) into a static library. The repository root is the
# include root, so headers are included as "engine/core/GameObject.h".
function(trayek_module target)
  cmake_parse_arguments(M "" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${M_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/${M_DIR}/*.c)
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${target}_empty.cpp)
    file(WRITE ${stub} "// ${target} has no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  trayek_warnings(${target})
endfunction()

# trayek_test(<target> DIR <folder> DEPS <targets...> [ENV <k=v...>] [LABELS <labels>]
#             [LABEL_TESTS <label> <gtest filter> ...])
# LABEL_TESTS gives the tests a filter picks one more label each (and the rest none), for the few
# tests of a binary that need something only some runs have: child processes, an audio device.
function(trayek_test target)
  cmake_parse_arguments(T "" "DIR" "DEPS;ENV;LABELS;LABEL_TESTS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${T_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${T_DEPS} GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  trayek_use_pch(${target} trayek_pch_tests)
  trayek_warnings(${target})
  # The environment goes in through `cmake -E env` in front of the test: the discovery script
  # splits a list given as the ENVIRONMENT property, so only its first entry would reach a test.
  set(env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy TRAYEK_SOURCE_DIR=${CMAKE_SOURCE_DIR} ${T_ENV})
  if(TRAYEK_SANITIZE)
    # Undefined behaviour fails the test. Mesa and libdbus leak small blocks at exit, so leak
    # checks are left to the tests that never open a window or a GL context.
    list(APPEND env UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1)
    if("window" IN_LIST T_LABELS)
      list(APPEND env ASAN_OPTIONS=detect_leaks=0)
    endif()
  endif()
  set(runner ${CMAKE_COMMAND} -E env ${env})
  if(EMSCRIPTEN)  # the browser build's tests run under node, on the host's files
    target_link_options(${target} PRIVATE ${TRAYEK_HOST_LINK_OPTIONS})
    list(APPEND runner ${TRAYEK_NODE_RUN})
  endif()
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${runner}")
  # Window tests share one X server and its pointer: one at a time, or their pointer moves land in
  # each other's windows.
  set(lock)
  if("window" IN_LIST T_LABELS)
    set(lock RESOURCE_LOCK x-display)
  endif()
  set(picked)
  while(T_LABEL_TESTS)
    list(POP_FRONT T_LABEL_TESTS label filter)
    set(label_lock ${lock})
    if(label STREQUAL "window")
      set(label_lock RESOURCE_LOCK x-display)
    endif()
    gtest_discover_tests(${target} TEST_FILTER "${filter}" DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS "${T_LABELS};${label}" ${label_lock})
    list(APPEND picked ${filter})
  endwhile()
  set(rest)
  if(picked)
    list(JOIN picked ":" picked)
    set(rest TEST_FILTER "*-${picked}")
  endif()
  gtest_discover_tests(${target} ${rest} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}" ${lock})
endfunction()

# The browser build: Debian's emscripten with the libraries scripts/web.sh builds into a prefix
# (CMAKE_PREFIX_PATH). No threads, no epoxy (WebGL 2 through the GLES 3 headers), OpenAL from
# emscripten's own Web Audio library. Tests and build-time tools run under node.

# libc++ 13 still keeps coroutines under std::experimental; the wrapper headers name them in std.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include)
# Exceptions are part of the game's error handling; coroutines' symmetric transfer needs real
# tail calls.
add_compile_options(-fexceptions -mtail-call)
# Every program with the renderer in it (the page, the game and its tests under node) links
# WebGL 2's functions.
# Tests and tools link at -O1: binaryen's whole-program passes at -Os took most of each of their
# links; their code is compiled for size all the same. The page's own link asks for -Oz.
add_link_options(-O1 -fexceptions -mtail-call -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2
                 -sMAX_WEBGL_VERSION=2)

find_program(TRAYEK_NODE node REQUIRED)
# Programs run at build time and the tests reach the host's files directly (the content folder,
# the sources, temporary folders).
# Debian's own node (18) runs wasm tail calls (-mtail-call) only behind a flag; node 20 accepts it.
set(TRAYEK_NODE_RUN ${TRAYEK_NODE} --no-experimental-fetch --experimental-wasm-return_call
                    --stack-size=8192)
set(TRAYEK_HOST_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1
                              "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/cmake/web/node_host.js")

add_library(trayek_openal INTERFACE)
target_link_libraries(trayek_openal INTERFACE -lopenal)
add_library(OpenAL::OpenAL ALIAS trayek_openal)
add_library(trayek_threads INTERFACE)
add_library(Threads::Threads ALIAS trayek_threads)
set(TRAYEK_GL_TARGET "")
set(TRAYEK_STB_INCLUDE ${CMAKE_PREFIX_PATH}/include/stb)

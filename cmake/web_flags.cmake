# Settings of everything the WebAssembly build compiles and links (the
# programs themselves are in web.cmake).

# em++ drops exceptions unless every part is compiled and linked with them;
# the headless program and the tests end a run by throwing QuitProgram.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# emscripten's optimiser runs under node and needs the acorn parser, which
# Debian installs where node does not look by itself.
find_path(ULM_ACORN_DIR acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${ULM_ACORN_DIR})

# The picture is 300 KB, a PNG a little more: let the heap grow.
add_link_options(-sALLOW_MEMORY_GROWTH=1)

# The byte fill stores 16 bytes at a time with WebAssembly SIMD (every
# browser and node the page is for have it); nothing else is compiled for
# SIMD, so no other code changes.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/screen/fill_bytes.cpp
                            PROPERTIES COMPILE_OPTIONS -msimd128)
# The search step's copies and masks of the dial's face: 16 bytes at a time,
# and its copies as the machine's own memory.copy (bulk memory, in the same
# browsers) rather than a loop of loads and stores.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/search_steps.cpp
                            PROPERTIES COMPILE_OPTIONS "-msimd128;-mbulk-memory")

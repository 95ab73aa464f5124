# Settings of everything the WebAssembly build compiles and links (the page
# itself is declared in src/front/web).

# Nothing is compiled with exceptions: the program ends by returning from
# its loops, never by throwing. With them every call that may throw inside a
# scope with a destructor would go out to JavaScript and back (invoke_*), and
# asyncify would have to instrument each such caller (the clock's display and
# the fill among them).

# emscripten's optimiser runs under node and needs the acorn parser, which
# Debian installs where node does not look by itself.
find_path(ULM_ACORN_DIR acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${ULM_ACORN_DIR})

# Conversions from floating point to integers as one instruction each: the
# program converts only values in range, where the result is the same, and
# without this the compiler guards every conversion with a test and a branch
# (the plain instruction traps on values out of range). Every browser with
# WebAssembly SIMD, which the page uses, has it.
add_compile_options(-mnontrapping-fptoint)

# The picture is 300 KB, a PNG a little more: let the heap grow.
add_link_options(-sALLOW_MEMORY_GROWTH=1)

# Programs for node read and write the machine's files directly and report
# their exit status.
set(ULM_NODE_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)

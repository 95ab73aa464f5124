# The WebAssembly build (preset "web", em++ from Debian's emscripten): the
# clock as a web page in build-web/site/, and the headless program and the
# unit tests as programs for node, which ctest runs through
# CMAKE_CROSSCOMPILING_EMULATOR.
#
# Everything comes from emscripten's prebuilt system libraries, offline: no
# ports (SDL), nothing downloaded.

# Programs for node read and write the machine's files directly and report
# their exit status.
set(ULM_NODE_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
target_link_options(ulmclock-headless PRIVATE ${ULM_NODE_LINK_OPTIONS})

# The page: the program suspends (asyncify) where it waits for a key and
# where the search polls the keyboard, so that the browser keeps running.
set(ULM_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(ULM_WEB_DIR ${CMAKE_SOURCE_DIR}/src/front/web)
#
# The page never throws: its backend waits instead of quitting. It gets its
# own copy of the libraries compiled without exceptions, because with them
# every call that may throw inside a scope with a destructor goes out to
# JavaScript and back (invoke_*), and asyncify has to instrument each such
# caller (the clock's display and the fill among them).
function(ulm_page_library name)
  get_target_property(srcs ${name} SOURCES)
  get_target_property(options ${name} COMPILE_OPTIONS)
  list(REMOVE_ITEM options -fexceptions)
  add_library(${name}_page STATIC ${srcs})
  target_include_directories(${name}_page PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_include_directories(${name}_page SYSTEM PUBLIC ${STB_INCLUDE_DIR})
  set_property(TARGET ${name}_page PROPERTY COMPILE_OPTIONS ${options})
  target_link_libraries(${name}_page PUBLIC ${ARGN})
endfunction()
ulm_page_library(ulm_screen)
ulm_page_library(ulm_astro)
ulm_page_library(ulm_draw ulm_screen_page)
ulm_page_library(ulm_front ulm_screen_page)
ulm_page_library(ulm_app ulm_draw_page ulm_astro_page ulm_front_page ulm_screen_page)

add_executable(ulmclock src/app/main_web.cpp src/front/web_canvas.cpp)
target_link_libraries(ulmclock PRIVATE ulm_app_page)
get_target_property(ULM_PAGE_COMPILE_OPTIONS ulmclock COMPILE_OPTIONS)
list(REMOVE_ITEM ULM_PAGE_COMPILE_OPTIONS -fexceptions)
set_property(TARGET ulmclock PROPERTY COMPILE_OPTIONS ${ULM_PAGE_COMPILE_OPTIONS})
get_target_property(ULM_PAGE_LINK_OPTIONS ulmclock LINK_OPTIONS)
list(REMOVE_ITEM ULM_PAGE_LINK_OPTIONS -fexceptions)
set_property(TARGET ulmclock PROPERTY LINK_OPTIONS ${ULM_PAGE_LINK_OPTIONS})
set_target_properties(ulmclock PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${ULM_SITE_DIR}
                                          LINK_DEPENDS ${ULM_WEB_DIR}/page.js)
# Asyncify instruments every function that might reach a suspending import,
# and counts any call through a function pointer as one that might. That
# takes in the search step's hot code (the display, the fill, the printed
# numbers through snprintf, operator new), none of which ever waits for a
# key: they are left out.
set(ULM_NEVER_SUSPENDS
  'ulm::show_moment*' 'ulm::flood_fill*' 'ulm::print_number*' 'ulm::print_formatted*'
  "'operator new*'" 'snprintf' 'printf_core' 'out' 'pad' 'fmt_fp' 'pop_arg')
list(JOIN ULM_NEVER_SUSPENDS "," ULM_NEVER_SUSPENDS)
target_link_options(ulmclock PRIVATE
  -sASYNCIFY=1
  "-sASYNCIFY_IMPORTS=['ulm_web_wait_key','ulm_web_yield','ulm_web_step_at','ulm_web_sleep_until']"
  "-sASYNCIFY_REMOVE=[${ULM_NEVER_SUSPENDS}]"
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  --pre-js ${ULM_WEB_DIR}/page.js)
add_custom_command(OUTPUT ${ULM_SITE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${ULM_WEB_DIR}/index.html ${ULM_SITE_DIR}/index.html
  DEPENDS ${ULM_WEB_DIR}/index.html VERBATIM)
add_custom_target(ulmclock_page DEPENDS ${ULM_SITE_DIR}/index.html)
add_dependencies(ulmclock ulmclock_page)

# GoogleTest from Debian's sources, compiled with em++ like the rest
# (libgtest-dev's libraries are for the machine only).
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
target_compile_options(gtest PRIVATE -Wno-error)
target_compile_options(gtest_main PRIVATE -Wno-error)

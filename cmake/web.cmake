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
# The page's script: the canvas and keyboard (page.js), then the page around
# the picture (the dialogue as text, links, offline), all before the program's.
set(ULM_PAGE_SCRIPTS page.js dialogue.js links.js offline.js)
list(TRANSFORM ULM_PAGE_SCRIPTS PREPEND ${ULM_WEB_DIR}/)
set(ULM_PRE_JS)
foreach(script IN LISTS ULM_PAGE_SCRIPTS)
  list(APPEND ULM_PRE_JS "SHELL:--pre-js ${script}")
endforeach()
set_target_properties(ulmclock PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${ULM_SITE_DIR}
                                          LINK_DEPENDS "${ULM_PAGE_SCRIPTS}")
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
  "-sASYNCIFY_IMPORTS=['ulm_web_wait_key','ulm_web_yield']"
  "-sASYNCIFY_REMOVE=[${ULM_NEVER_SUSPENDS}]"
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  ${ULM_PRE_JS})  # each "SHELL:" kept whole: link options are otherwise de-duplicated

# The icon of the web app: the program's own icon drawing (tools/make_icon.cpp),
# compiled for node like the headless program and run at build time.
add_executable(make_icon tools/make_icon.cpp)
target_link_libraries(make_icon PRIVATE ulm_app)
target_link_options(make_icon PRIVATE ${ULM_NODE_LINK_OPTIONS})
set(ULM_WEB_ICON_SIZES 192 512)
set(ULM_WEB_ICONS)
set(ULM_ICON_COPIES)
foreach(size IN LISTS ULM_WEB_ICON_SIZES)
  list(APPEND ULM_WEB_ICONS ${ULM_SITE_DIR}/icon-${size}.png)
  list(APPEND ULM_ICON_COPIES COMMAND ${CMAKE_COMMAND} -E copy
       ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/ulmclock.png ${ULM_SITE_DIR}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${ULM_WEB_ICONS}
  COMMAND node --no-experimental-fetch $<TARGET_FILE:make_icon> ${CMAKE_BINARY_DIR}/icons ulmclock
          ${ULM_WEB_ICON_SIZES}
  ${ULM_ICON_COPIES}
  DEPENDS make_icon
  COMMENT "Drawing the web app's icons" VERBATIM)

# The site's other files, copied as they are, and the service worker with the
# site's version: a hash of every file it keeps, so that a changed site
# installs as a new version.
set(ULM_SITE_COPIES index.html manifest.webmanifest)
set(ULM_SITE_FILES ${ULM_WEB_ICONS})
foreach(file IN LISTS ULM_SITE_COPIES)
  add_custom_command(OUTPUT ${ULM_SITE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${ULM_WEB_DIR}/${file} ${ULM_SITE_DIR}/${file}
    DEPENDS ${ULM_WEB_DIR}/${file} VERBATIM)
  list(APPEND ULM_SITE_FILES ${ULM_SITE_DIR}/${file})
endforeach()
set(ULM_SITE_HASHED ${ULM_SITE_FILES} ${ULM_SITE_DIR}/ulmclock.js ${ULM_SITE_DIR}/ulmclock.wasm)
list(JOIN ULM_SITE_HASHED "|" ULM_SITE_HASHED)
add_custom_command(OUTPUT ${ULM_SITE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${ULM_WEB_DIR}/sw.js -DOUT=${ULM_SITE_DIR}/sw.js
          -DFILES=${ULM_SITE_HASHED} -P ${CMAKE_SOURCE_DIR}/cmake/web_site_version.cmake
  # ulmclock: its script and its module, which the link writes together.
  DEPENDS ulmclock ${ULM_SITE_FILES} ${ULM_WEB_DIR}/sw.js
          ${CMAKE_SOURCE_DIR}/cmake/web_site_version.cmake
  COMMENT "Writing the service worker with the site's version" VERBATIM)
add_custom_target(ulmclock_site ALL DEPENDS ${ULM_SITE_DIR}/sw.js)

# GoogleTest from Debian's sources, compiled with em++ like the rest
# (libgtest-dev's libraries are for the machine only).
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
target_compile_options(gtest PRIVATE -Wno-error)
target_compile_options(gtest_main PRIVATE -Wno-error)

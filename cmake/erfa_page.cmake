# ERFA for the page's WebAssembly: the machine's liberfa cannot be linked
# there, so its C source is compiled with emcc. scripts/erfa-source fetches
# Debian's source package of the very version liberfa-dev is built from
# (into the build folder, through apt, verified), so that the page and the
# programs compute the sky with the same code. Defines the library erfa_page.
set(ULM_ERFA_FOLDER ${CMAKE_BINARY_DIR}/erfa)
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/erfa-source ${ULM_ERFA_FOLDER}
                RESULT_VARIABLE erfa_status)
if(NOT erfa_status EQUAL 0)
  message(FATAL_ERROR "ERFA's source could not be had (scripts/erfa-source said why above)")
endif()
file(READ ${ULM_ERFA_FOLDER}/source-dir erfa_source_dir)
string(STRIP "${erfa_source_dir}" erfa_source_dir)

enable_language(C)
file(GLOB erfa_sources ${erfa_source_dir}/src/*.c)
# Its own tests, and the version text that its autotools build writes.
list(FILTER erfa_sources EXCLUDE REGEX "/(t_erfa_c|t_erfa_c_extra|erfaversion)\\.c$")
add_library(erfa_page STATIC ${erfa_sources})
target_include_directories(erfa_page SYSTEM PUBLIC ${erfa_source_dir}/src)
# Another project's code: its warnings are not ours to mend.
target_compile_options(erfa_page PRIVATE -w)

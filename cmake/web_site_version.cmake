# Writes the page's service worker (cmake -P): TEMPLATE with
# @ULM_SITE_VERSION@ replaced by the first 16 hex digits of a SHA-256 over the
# SHA-256 sums of FILES (separated by "|") and of the template, in order,
# @ULM_SITE_FILES@ by the names of FILES relative to the site's folder SITE
# (sky/sky.wasm), separated by blanks, and @ULM_SITE_SUMS@ by their SHA-256
# sums, in the same order and separated by blanks, by which the worker knows
# a file of its own version from another's. Beside OUT it writes
# version.json, {"version": "..."}: the version the site being served is,
# which the page asks for past every cache (offline.js).
string(REPLACE "|" ";" files "${FILES}")
set(sums "")
set(file_sums)
foreach(file IN LISTS files ITEMS ${TEMPLATE})
  file(SHA256 ${file} sum)
  string(APPEND sums "${sum}\n")
  if(NOT file STREQUAL TEMPLATE)
    list(APPEND file_sums ${sum})
  endif()
endforeach()
set(names)
foreach(file IN LISTS files)
  file(RELATIVE_PATH name ${SITE} ${file})
  list(APPEND names ${name})
endforeach()
list(JOIN names " " ULM_SITE_FILES)
list(JOIN file_sums " " ULM_SITE_SUMS)
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 ULM_SITE_VERSION)
configure_file(${TEMPLATE} ${OUT} @ONLY)
get_filename_component(out_dir ${OUT} DIRECTORY)
file(WRITE ${out_dir}/version.json "{\"version\": \"${ULM_SITE_VERSION}\"}\n")

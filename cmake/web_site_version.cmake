# Writes the page's service worker (cmake -P): TEMPLATE with
# @ULM_SITE_VERSION@ replaced by the first 16 hex digits of a SHA-256 over the
# SHA-256 sums of FILES (separated by "|") and of the template, in order, and
# @ULM_SITE_FILES@ by the names of FILES relative to the site's folder SITE
# (sky/sky.wasm), separated by blanks.
string(REPLACE "|" ";" files "${FILES}")
set(sums "")
foreach(file IN LISTS files ITEMS ${TEMPLATE})
  file(SHA256 ${file} sum)
  string(APPEND sums "${sum}\n")
endforeach()
set(names)
foreach(file IN LISTS files)
  file(RELATIVE_PATH name ${SITE} ${file})
  list(APPEND names ${name})
endforeach()
list(JOIN names " " ULM_SITE_FILES)
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 ULM_SITE_VERSION)
configure_file(${TEMPLATE} ${OUT} @ONLY)

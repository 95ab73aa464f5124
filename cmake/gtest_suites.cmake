# Lists the test suites of a GoogleTest program for ctest (cmake -P): one
# test per suite, which runs the suite's tests in one process
# (--gtest_filter=SUITE.*). For the WebAssembly tests under node, where every
# process first compiles the whole module, which takes longer than most
# tests do.
#   -DEMULATOR=node;ARGS  -DPROGRAM=the program  -DTIMEOUT=seconds a suite may take
#   -DOUT=the file for ctest to include
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(tests "")
set(suites 0)
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends its name with a dot
  # (a typed or parameterised suite's may have a comment after it); its
  # tests follow indented.
  if(line MATCHES "^([^ ]+)\\.( |$)")
    set(suite ${CMAKE_MATCH_1})
    set(command)
    foreach(word IN LISTS EMULATOR ITEMS ${PROGRAM} --gtest_filter=${suite}.*)
      string(APPEND command " [==[${word}]==]")
    endforeach()
    string(APPEND tests "add_test([==[${suite}]==]${command})\n"
           "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${TIMEOUT})\n")
    math(EXPR suites "${suites} + 1")
  endif()
endforeach()
if(suites EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests listed no suite:\n${listing}")
endif()
file(WRITE ${OUT} "${tests}")

# Run after a test program is linked (cmake -P): lists its tests and writes
# the CTest file that runs them, one process per test suite. A test case's
# process mostly pays for its start (loading the app's libraries, Qt, the
# offscreen platform and fonts), so a suite's cases share one. Suites named
# in ISOLATED (";"-separated; "*" for all of the program's), and every
# program run with ISOLATED "*", keep one process per case: the whole-till
# tests build the app's root once per process, and screenshots drawn after
# another case's views differ from their references.
#
# Inputs: PROGRAM, OUT, WORKDIR, ENVIRONMENT (";" kept as "|"), ISOLATED,
# SUITE_TIMEOUT, CASE_TIMEOUT.
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${rc}):\n${listing}")
endif()

string(REPLACE "|" ";" env "${ENVIRONMENT}")
set(env_args "")
foreach(e IN LISTS env)
  string(APPEND env_args " [==[${e}]==]")
endforeach()

string(REPLACE "|" ";" isolated "${ISOLATED}")
string(REPLACE "\n" ";" lines "${listing}")
set(body "")
set(suite "")
set(grouped FALSE)
foreach(line IN LISTS lines)
  # A parameterised case carries its parameter as a comment.
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" name)
  if(name STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^ ")
    # "Suite." (or "Prefix/Suite.") opens a suite.
    string(REGEX REPLACE "\\.$" "" suite "${name}")
    set(grouped TRUE)
    if("*" IN_LIST isolated OR suite IN_LIST isolated)
      set(grouped FALSE)
    endif()
    # Disabled suites are run by the tests that need them, as children.
    if(suite MATCHES "(^|/)DISABLED_")
      set(suite "")
    elseif(grouped)
      string(APPEND body "add_test([==[${suite}]==] \"${PROGRAM}\" [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\" "
        "TIMEOUT ${SUITE_TIMEOUT} ENVIRONMENT${env_args})\n")
    endif()
  elseif(NOT suite STREQUAL "" AND NOT grouped AND NOT name MATCHES "^DISABLED_")
    set(test "${suite}.${name}")
    string(APPEND body "add_test([==[${test}]==] \"${PROGRAM}\" [==[--gtest_filter=${test}]==])\n"
      "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\" "
      "SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==] TIMEOUT ${CASE_TIMEOUT} ENVIRONMENT${env_args})\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${body}")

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
# SUITE_TIMEOUT, CASE_TIMEOUT, COSTS ("name=seconds" entries kept as "|").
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
# A test's COST makes CTest start it early when it has no timings of its own
# yet (a clean clone): a long test started last runs alone at the end.
string(REPLACE "|" ";" cost_entries "${COSTS}")
set(cost_names "")
set(cost_values "")
foreach(entry IN LISTS cost_entries)
  string(REGEX MATCH "^(.*)=([0-9]+)$" matched "${entry}")
  if(matched)
    list(APPEND cost_names "${CMAKE_MATCH_1}")
    list(APPEND cost_values "${CMAKE_MATCH_2}")
  endif()
endforeach()
function(cost_of test out)
  list(FIND cost_names "${test}" at)
  if(at EQUAL -1)
    set(${out} "" PARENT_SCOPE)
  else()
    list(GET cost_values ${at} value)
    set(${out} " COST ${value}" PARENT_SCOPE)
  endif()
endfunction()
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
      cost_of("${suite}" cost)
      string(APPEND body "add_test([==[${suite}]==] \"${PROGRAM}\" [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\" "
        "TIMEOUT ${SUITE_TIMEOUT}${cost} ENVIRONMENT${env_args})\n")
    endif()
  elseif(NOT suite STREQUAL "" AND NOT grouped AND NOT name MATCHES "^DISABLED_")
    set(test "${suite}.${name}")
    cost_of("${test}" cost)
    string(APPEND body "add_test([==[${test}]==] \"${PROGRAM}\" [==[--gtest_filter=${test}]==])\n"
      "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\" "
      "SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==] TIMEOUT ${CASE_TIMEOUT}${cost} ENVIRONMENT${env_args})\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${body}")

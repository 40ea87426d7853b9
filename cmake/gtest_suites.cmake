# Registers a GoogleTest program with ctest as one test per test suite. A process per test spent
# most of the run starting processes (the sanitizer runtimes, Qt's fonts and platform): the
# suites of a program still fail on their own, and a failing test is named in the output.
#   zephron_add_gtest_suites(target [LABELS label...] [ENVIRONMENT NAME=value...])
# The suites are read from the program each time ctest runs, so a new test needs no reconfigure.

set(ZEPHRON_GTEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/gtest_suites_discover.cmake")

function(zephron_add_gtest_suites target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LABELS;ENVIRONMENT")
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"set(zephron_suites_program [==[$<TARGET_FILE:${target}>]==])
set(zephron_suites_target [==[${target}]==])
set(zephron_suites_labels [==[${arg_LABELS}]==])
set(zephron_suites_environment [==[${arg_ENVIRONMENT}]==])
include([==[${ZEPHRON_GTEST_SUITES_SCRIPT}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# Run by ctest for each program registered with zephron_add_gtest_suites: lists the program's
# test suites and adds one test per suite. A program that is not built, or cannot list its
# tests, becomes one failing test, so a broken build is never a silent pass.

if(NOT EXISTS "${zephron_suites_program}")
    add_test("${zephron_suites_target}_NOT_BUILT" "${zephron_suites_target}_NOT_BUILT")
    return()
endif()

execute_process(
    COMMAND "${zephron_suites_program}" --gtest_list_tests
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE listed
    TIMEOUT 60)
if(NOT listed EQUAL 0)
    add_test("${zephron_suites_target}_CANNOT_LIST" "${zephron_suites_program}" --gtest_list_tests)
    return()
endif()

# Suite lines start in the first column ("Suite." or "Instance/Suite.  # TypeParam = ..."); test
# lines are indented. Semicolons in the parameter comments must not split the lines.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
        set(suite "${CMAKE_MATCH_1}")
        add_test("${suite}" "${zephron_suites_program}" "--gtest_filter=${suite}.*")
        set_tests_properties("${suite}" PROPERTIES
            LABELS "${zephron_suites_labels}"
            ENVIRONMENT "${zephron_suites_environment}")
    endif()
endforeach()

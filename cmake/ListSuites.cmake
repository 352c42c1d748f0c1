# Run after a test program is built (cmake -P): lists its test suites and writes them to SUITES_FILE,
# read by ctest: those whose name ends in "Display" as the list <TARGET>_display_suites, each entry
# "<suite>:<number of its tests>", the others as <TARGET>_suites.
#   -DTEST_EXECUTABLE=<program> -DTEST_LAUNCHER=<script> -DTARGET=<name> -DSUITES_FILE=<file>
execute_process(
    COMMAND ${TEST_LAUNCHER} ${TEST_EXECUTABLE} --gtest_list_tests
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status
    TIMEOUT 60)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${errors}")
endif()

set(suites "")
set(display_suites "")
set(display_suite "")
set(display_tests 0)
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    # A suite's line starts in the first column and ends its name with a dot; a typed or
    # parameterised suite adds a comment after it. Test lines are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        if(display_suite)
            list(APPEND display_suites "${display_suite}:${display_tests}")
        endif()
        set(suite "${CMAKE_MATCH_1}")
        set(display_suite "")
        if(suite MATCHES "Display$")
            set(display_suite "${suite}")
            set(display_tests 0)
        else()
            list(APPEND suites "${suite}")
        endif()
    elseif(display_suite AND line MATCHES "^  [^ ]")
        math(EXPR display_tests "${display_tests} + 1")
    endif()
endforeach()
if(display_suite)
    list(APPEND display_suites "${display_suite}:${display_tests}")
endif()

set(content "set(${TARGET}_suites \"${suites}\")\nset(${TARGET}_display_suites \"${display_suites}\")\n")
if(EXISTS "${SUITES_FILE}")
    file(READ "${SUITES_FILE}" previous)
    if(previous STREQUAL content)
        return()
    endif()
endif()
file(WRITE "${SUITES_FILE}" "${content}")

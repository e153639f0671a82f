# Run after a test executable is linked (cmake -P): lists its tests and writes CTEST_FILE with one
# CTest test per suite, named after the suite and running only its tests. Suites with more tests
# get a higher COST, so that a parallel run starts them first.
#   -D EXECUTABLE=<path> -D CTEST_FILE=<path> -D COST=<base> -D WORKING_DIR=<dir>
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKING_DIR}"
    RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors
    TIMEOUT 60)
if(NOT result EQUAL 0)
    file(REMOVE "${CTEST_FILE}")
    message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

# The listing names each suite on a line of its own ("Suite." or "Prefix/Suite.  # TypeParam =
# ..."), its tests below it indented; a suite whose tests are all disabled runs nothing.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suite "")
set(count 0)
macro(add_suite)
    if(NOT suite STREQUAL "" AND count GREATER 0)
        math(EXPR cost "${COST} + ${count}")
        string(APPEND script
            "add_test([==[${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
            " ENVIRONMENT QT_QPA_PLATFORM=offscreen COST ${cost})\n")
    endif()
endmacro()
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
        add_suite()
        set(suite "${CMAKE_MATCH_1}")
        set(count 0)
    elseif(line MATCHES "^  [^ ]" AND NOT line MATCHES "^  DISABLED_" AND NOT suite MATCHES "^DISABLED_")
        math(EXPR count "${count} + 1")
    endif()
endforeach()
add_suite()
file(WRITE "${CTEST_FILE}" "${script}")

# Runs the tour with the host and the Windows simulator and compares their traces.
# Takes HOST, WINDOWS, EMULATOR (a list), INI and OUT (a folder); fails on any difference.
if(NOT EXISTS "${HOST}")
    message(FATAL_ERROR "no host simulator at ${HOST}: build the host preset first")
endif()
file(MAKE_DIRECTORY "${OUT}")
execute_process(
    COMMAND "${HOST}" ride --ini "${INI}" --trace "${OUT}/host.trace"
    OUTPUT_FILE "${OUT}/host.txt" RESULT_VARIABLE hostStatus)
execute_process(
    COMMAND ${EMULATOR} "${WINDOWS}" ride --ini "${INI}" --trace "${OUT}/windows.trace"
    OUTPUT_FILE "${OUT}/windows.txt" RESULT_VARIABLE windowsStatus)
if(NOT hostStatus EQUAL 0 OR NOT windowsStatus EQUAL 0)
    message(FATAL_ERROR "a ride failed: host ${hostStatus}, windows ${windowsStatus}")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/host.trace" "${OUT}/windows.trace"
    RESULT_VARIABLE traceDiffers)
if(traceDiffers)
    message(FATAL_ERROR "the traces differ: diff ${OUT}/host.trace ${OUT}/windows.trace")
endif()
message(STATUS "the tour's traces are the same")

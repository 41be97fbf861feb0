# oarlume-sim.exe: the simulator for Windows, the same sources as the host build's with the
# plug-in core linked in statically and the stand-in hook on Win32 fibers.
# Takes OARLUME_CORE_SOURCES; gives oarlume-sim and its checks under wine.

file(GLOB OARLUME_SIM_WINDOWS_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tools/oarlumeSim/*.cpp
    ${CMAKE_SOURCE_DIR}/simworld/*.cpp
    ${CMAKE_SOURCE_DIR}/simhook/*.cpp)
# Not the POSIX fibers, nor the stand-in DLL's own exports and host program.
list(FILTER OARLUME_SIM_WINDOWS_SOURCES EXCLUDE REGEX "Posix\\.cpp$")
list(FILTER OARLUME_SIM_WINDOWS_SOURCES EXCLUDE REGEX "simControlWindows\\.cpp$")
list(FILTER OARLUME_SIM_WINDOWS_SOURCES EXCLUDE REGEX "oarlumeHostWindows\\.cpp$")

add_executable(oarlume-sim ${OARLUME_SIM_WINDOWS_SOURCES} ${OARLUME_CORE_SOURCES})
target_include_directories(oarlume-sim PRIVATE ${CMAKE_SOURCE_DIR})
# C99 printf, so numbers print as on Linux and the two traces can be compared.
target_compile_definitions(oarlume-sim PRIVATE
    __USE_MINGW_ANSI_STDIO=1
    OARLUME_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    OARLUME_VERSION="${PROJECT_VERSION}")
target_link_options(oarlume-sim PRIVATE -static -static-libgcc -static-libstdc++)

enable_testing()
add_test(NAME windows.simulatorRide
    COMMAND oarlume-sim ride --ini ${CMAKE_SOURCE_DIR}/Oarlume.ini --scenario fast --seconds 40)
set_tests_properties(windows.simulatorRide PROPERTIES
    PASS_REGULAR_EXPRESSION "row_fast +fast")
add_test(NAME windows.simulatorBadScenario
    COMMAND oarlume-sim ride --scenario no-such-scenario)
set_tests_properties(windows.simulatorBadScenario PROPERTIES WILL_FAIL TRUE)

# The tour's trace from the host build and from this one must be the same, line for line:
# the world computes with portable arithmetic only.
set(OARLUME_HOST_SIMULATOR ${CMAKE_SOURCE_DIR}/build/host/oarlume-sim
    CACHE FILEPATH "oarlume-sim of the host build, for the trace comparison")
add_test(NAME windows.simulatorTraceMatchesHost
    COMMAND ${CMAKE_COMMAND}
        -DHOST=${OARLUME_HOST_SIMULATOR}
        -DWINDOWS=$<TARGET_FILE:oarlume-sim>
        "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
        -DINI=${CMAKE_SOURCE_DIR}/Oarlume.ini
        -DOUT=${CMAKE_BINARY_DIR}/simulatorTrace
        -P ${CMAKE_CURRENT_LIST_DIR}/simulatorTrace.cmake)

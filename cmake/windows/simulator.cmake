# oarlume-sim.exe: the simulator for Windows, the same sources as the host build's with the
# plug-in core linked in statically and the stand-in hook on Win32 fibers.
# Takes OARLUME_CORE_SOURCES; gives oarlume-sim and its checks under wine.

file(GLOB OARLUME_SIM_WINDOWS_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tools/oarlumeSim/*.cpp
    ${CMAKE_SOURCE_DIR}/simworld/*.cpp
    ${CMAKE_SOURCE_DIR}/simhook/*.cpp
    ${CMAKE_SOURCE_DIR}/harness/pluginLoad.cpp)
# Not the POSIX fibers, nor the stand-in DLL's own exports and host program.
list(FILTER OARLUME_SIM_WINDOWS_SOURCES EXCLUDE REGEX "Posix\\.cpp$")
list(FILTER OARLUME_SIM_WINDOWS_SOURCES EXCLUDE REGEX "simControlWindows\\.cpp$")
list(FILTER OARLUME_SIM_WINDOWS_SOURCES EXCLUDE REGEX "oarlumeHostWindows\\.cpp$")
# Nor serve's HTTP server: Debian's cpp-httplib is a Linux library. serveUnavailable.cpp says so.
list(FILTER OARLUME_SIM_WINDOWS_SOURCES EXCLUDE REGEX "/(serveCommand|tuningServer|tuningSession)\\.cpp$")

add_executable(oarlume-sim ${OARLUME_SIM_WINDOWS_SOURCES} ${OARLUME_CORE_SOURCES})
# CLI11 and nlohmann-json are headers only: the Debian packages' headers serve the cross build
# too, seen through a folder of their own so no other Linux header comes along.
set(OARLUME_HOST_HEADERS ${CMAKE_BINARY_DIR}/hostHeaders)
file(MAKE_DIRECTORY ${OARLUME_HOST_HEADERS})
foreach(library CLI nlohmann)
    if(NOT EXISTS ${OARLUME_HOST_HEADERS}/${library})
        file(CREATE_LINK /usr/include/${library} ${OARLUME_HOST_HEADERS}/${library} SYMBOLIC)
    endif()
endforeach()
target_include_directories(oarlume-sim PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(oarlume-sim SYSTEM PRIVATE ${OARLUME_HOST_HEADERS})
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
# Paths as POSIX programs give them, "/..." included, are files, not Windows-style options.
add_test(NAME windows.simulatorCompare
    COMMAND oarlume-sim compare ${CMAKE_SOURCE_DIR}/Oarlume.ini
            ${CMAKE_SOURCE_DIR}/tests/fixtures/ini/layout.ini --scenario scull-from-rest)
set_tests_properties(windows.simulatorCompare PROPERTIES PASS_REGULAR_EXPRESSION "scull left")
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

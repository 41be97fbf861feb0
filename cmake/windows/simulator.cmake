# OarlumeTuner.exe: the tools for Windows, the same rooms as the host build's oarlume-sim with the
# plug-in core linked in statically and the stand-in hook on Win32 fibers; players get it in the
# release zip. Takes OARLUME_CORE_SOURCES and the stand-in's sources; gives the oarlume-sim
# target (its file OarlumeTuner.exe) and its checks under wine.

# The plug-in's code as the tools take it: the Windows platform seam, and the reset between
# rides. Oarlume.asi compiles the same sources for itself, as the game loads them.
add_library(oarlume_core STATIC ${OARLUME_CORE_SOURCES} ${OARLUME_WINDOWS_PLATFORM_SOURCES}
    ${OARLUME_HOST_STATE_SOURCES})
target_include_directories(oarlume_core PUBLIC ${CMAKE_SOURCE_DIR})
add_library(simhook STATIC ${OARLUME_SIMHOOK_WINDOWS_SOURCES})
target_include_directories(simhook PUBLIC ${CMAKE_SOURCE_DIR})
file(GLOB SIMWORLD_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/simworld/*.cpp)
add_library(simworld STATIC ${SIMWORLD_SOURCES})
target_link_libraries(simworld PUBLIC simhook)
file(GLOB HARNESS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/harness/*.cpp)
add_library(harness STATIC ${HARNESS_SOURCES})
target_link_libraries(harness PUBLIC oarlume_core simhook)

# CLI11, nlohmann-json and Boost (Beast and Asio for serve) are used as headers only: the Debian
# packages' headers serve the cross build too, seen through a folder of their own so no other
# Linux header comes along.
set(OARLUME_HOST_HEADERS ${CMAKE_BINARY_DIR}/hostHeaders)
file(MAKE_DIRECTORY ${OARLUME_HOST_HEADERS})
foreach(library CLI nlohmann boost)
    if(NOT EXISTS ${OARLUME_HOST_HEADERS}/${library})
        file(CREATE_LINK /usr/include/${library} ${OARLUME_HOST_HEADERS}/${library} SYMBOLIC)
    endif()
endforeach()
foreach(library CLI11::CLI11 nlohmann_json::nlohmann_json Boost::headers)
    add_library(${library} INTERFACE IMPORTED)
    target_include_directories(${library} SYSTEM INTERFACE ${OARLUME_HOST_HEADERS})
endforeach()
# Boost's exceptions without the header's file name: that name depends on how the compiler found
# the header (a compiler cache makes it relative), and the exe must be the same bytes however it
# was built.
target_compile_definitions(Boost::headers INTERFACE BOOST_DISABLE_CURRENT_LOCATION)
# The ini checker reads text in memory with the plug-in's own reader of platform/iniReader.cpp,
# which the Windows core leaves to the system's profile reader.
add_library(oarlume_ini_text_reader STATIC ${CMAKE_SOURCE_DIR}/platform/iniReader.cpp)
target_include_directories(oarlume_ini_text_reader PUBLIC ${CMAKE_SOURCE_DIR})
set(OARLUME_SIM_INI_LIBS oarlume_ini_text_reader)
# The files room's calls to the system, the Windows way.
set(OARLUME_SIM_FILES_SYSTEM files/windows)
# Asio on Winsock, for Windows 7 and later.
add_library(oarlume_sim_winsock INTERFACE)
target_compile_definitions(oarlume_sim_winsock INTERFACE _WIN32_WINNT=0x0601)
target_link_libraries(oarlume_sim_winsock INTERFACE ws2_32 mswsock)
set(OARLUME_SIM_SERVE_LIBS Boost::headers oarlume_sim_winsock)
include(${CMAKE_SOURCE_DIR}/cmake/oarlumeSim.cmake)
# The desktop seam opens the page in the browser (ShellExecuteW).
target_link_libraries(oarlume_sim_files PUBLIC shell32)
# Named for players. Runtimes static (no libstdc++, libgcc or winpthread DLL beside it), stripped,
# no time stamp in the PE header: two builds of one commit give the same bytes.
set_target_properties(oarlume-sim PROPERTIES OUTPUT_NAME OarlumeTuner)
target_link_options(oarlume-sim PRIVATE -static -static-libgcc -static-libstdc++ -s
    -Wl,--no-insert-timestamp)
oarlume_version_resource(oarlume-sim VFT_APP
    "OarlumeTuner: tune Oarlume's settings in your browser and ride them in a simulated world"
    OarlumeTuner OarlumeTuner.exe ${CMAKE_CURRENT_LIST_DIR}/OarlumeTuner.manifest)
# C99 printf, so numbers print as on Linux and the two traces can be compared.
foreach(target oarlume_core simhook simworld harness oarlume_sim_text oarlume_sim_files
        oarlume_sim_ini oarlume_sim_ride oarlume_sim_report oarlume_sim_embedded oarlume_sim_serve
        oarlume_sim_cli oarlume-sim)
    target_compile_definitions(${target} PRIVATE __USE_MINGW_ANSI_STDIO=1)
endforeach()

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

# The host build's raw-socket client against this build's server under wine: the same hostile
# clients as the host's oarlumeSim.serveAbuse.
set(OARLUME_HOST_SERVE_ABUSE ${CMAKE_SOURCE_DIR}/build/host/serve_abuse_tests
    CACHE FILEPATH "serve_abuse_tests of the host build, for serve's checks under wine")
add_test(NAME windows.serveAbuse
    COMMAND ${OARLUME_HOST_SERVE_ABUSE} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:oarlume-sim>)
set_tests_properties(windows.serveAbuse PROPERTIES RUN_SERIAL TRUE)

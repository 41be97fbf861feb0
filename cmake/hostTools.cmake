# Linux tools beside the tests. Takes oarlume_core, the harness, the stand-in hook and the
# simulated world; gives oarlume-sim with its page built in, its tests, settings-dump and
# ride-trace.

# Its command line through CLI11, its JSON through nlohmann-json (both Debian packages).
find_package(CLI11 REQUIRED)
find_package(nlohmann_json REQUIRED)
# serve's HTTP server: Boost.Beast and Boost.Asio, headers only (libboost1.74-dev), on threads.
find_package(Boost 1.74 REQUIRED)
find_package(Threads REQUIRED)
set(OARLUME_SIM_SERVE_LIBS Boost::headers Threads::Threads)
set(OARLUME_SIM_FILES_SYSTEM files/posix)
include(${CMAKE_SOURCE_DIR}/cmake/oarlumeSim.cmake)

string(REPLACE "." "\\." oarlumeVersionPattern "${PROJECT_VERSION}")
add_test(NAME oarlumeSim.version COMMAND oarlume-sim --version)
set_tests_properties(oarlumeSim.version PROPERTIES
    PASS_REGULAR_EXPRESSION "^oarlume-sim ${oarlumeVersionPattern}\n$")

# The tools' tests, each beside its room (tools/oarlumeSim/ROOM/tests/).
file(GLOB OARLUME_SIM_TEST_SOURCES CONFIGURE_DEPENDS ${OARLUME_SIM_DIR}/*/tests/*.cpp)
add_executable(oarlume_sim_tests ${OARLUME_SIM_TEST_SOURCES})
target_link_libraries(oarlume_sim_tests PRIVATE oarlume_sim_cli GTest::gtest GTest::gtest_main)
target_compile_definitions(oarlume_sim_tests PRIVATE
    OARLUME_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    OARLUME_VERSION="${PROJECT_VERSION}"
    OARLUME_SIM_BINARY="$<TARGET_FILE:oarlume-sim>")
add_dependencies(oarlume_sim_tests oarlume-sim)
oarlume_test_program(oarlume_sim_tests <nlohmann/json.hpp>)
gtest_discover_tests(oarlume_sim_tests DISCOVERY_TIMEOUT 60)

# serve against hostile clients on raw sockets, the program as a child process: this build's, and
# (from the windows preset) OarlumeTuner.exe under wine. Its liveness bounds want the machine to
# itself.
find_package(ZLIB REQUIRED)
add_executable(serve_abuse_tests ${OARLUME_SIM_DIR}/serve/tests/wire/serveAbuseTest.cpp)
target_link_libraries(serve_abuse_tests PRIVATE
    GTest::gtest nlohmann_json::nlohmann_json ZLIB::ZLIB Threads::Threads)
target_compile_definitions(serve_abuse_tests PRIVATE OARLUME_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
oarlume_test_program(serve_abuse_tests)
add_test(NAME oarlumeSim.serveAbuse COMMAND serve_abuse_tests $<TARGET_FILE:oarlume-sim>)
set_tests_properties(oarlumeSim.serveAbuse PROPERTIES RUN_SERIAL TRUE)

# The programs whose Linux output the wine checks compare with the Windows build's.
add_executable(settings-dump ${CMAKE_SOURCE_DIR}/wineChecks/settingsDump.cpp)
target_link_libraries(settings-dump PRIVATE oarlume_core)
add_executable(ride-trace ${CMAKE_SOURCE_DIR}/wineChecks/rideTrace.cpp)
target_link_libraries(ride-trace PRIVATE harness oarlume_core simhook)

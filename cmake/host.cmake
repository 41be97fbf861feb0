# The Linux build. Takes the core's sources, Boost.Context and GoogleTest; gives the core as a
# library, the stand-in hook and its harness, the tests, the host tools and the benchmarks.
add_library(oarlume_core STATIC ${OARLUME_CORE_SOURCES} ${OARLUME_POSIX_PLATFORM_SOURCES}
    ${OARLUME_HOST_STATE_SOURCES})
target_include_directories(oarlume_core PUBLIC ${CMAKE_SOURCE_DIR})

add_library(simhook STATIC ${CMAKE_SOURCE_DIR}/simhook/nativeTable.cpp
    ${CMAKE_SOURCE_DIR}/simhook/simHook.cpp ${CMAKE_SOURCE_DIR}/simhook/fiberPosix.cpp)
target_include_directories(simhook PUBLIC ${CMAKE_SOURCE_DIR})
# Its fibers switch through Boost.Context's fcontext (libboost-context-dev), linked statically
# so that the switch is a direct call.
set(Boost_USE_STATIC_LIBS ON)
find_package(Boost 1.74 REQUIRED COMPONENTS context)
target_link_libraries(simhook PRIVATE Boost::context)

# The harness around the hook: the test games, the scripted ride, the rule checker, the
# catalogue and the plug-in's load. The core calls the hook, so simhook follows it.
file(GLOB HARNESS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/harness/*.cpp)
add_library(harness STATIC ${HARNESS_SOURCES})
target_link_libraries(harness PUBLIC oarlume_core simhook)

# The simulated world behind the natives, for oarlume-sim.
file(GLOB SIMWORLD_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/simworld/*.cpp)
add_library(simworld STATIC ${SIMWORLD_SOURCES})
target_include_directories(simworld PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(simworld PUBLIC simhook)

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
# The core's and the stand-in's tests; the tools' tests stand beside their rooms.
file(GLOB TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
add_executable(oarlume_tests ${TEST_SOURCES})
target_link_libraries(oarlume_tests PRIVATE
    simworld harness oarlume_core simhook GTest::gtest GTest::gtest_main)
target_compile_definitions(oarlume_tests PRIVATE OARLUME_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# Test sources build fast, the code under test as it ships: the tests at -O0 with line tables
# only (their own code is tables and comparisons; the plug-in and the tools they run are
# libraries built with the preset's flags), GoogleTest's header parsed once for the target.
# Under AddressSanitizer this takes a test source from about 40 s to 5.
function(oarlume_test_program target)
    target_compile_options(${target} PRIVATE -O0 -g1)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> ${ARGN})
endfunction()
oarlume_test_program(oarlume_tests)
gtest_discover_tests(oarlume_tests DISCOVERY_TIMEOUT 60)
# No two folders include from each other.
add_test(NAME layout.noFoldersIncludeEachOther
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/layout/includeCycles.sh ${CMAKE_SOURCE_DIR})

# oarlume-sim and its tests.
include(${CMAKE_SOURCE_DIR}/cmake/hostTools.cmake)

# Benchmarks (bench/), with a short smoke test; scripts/bench prints their table.
include(${CMAKE_SOURCE_DIR}/cmake/bench.cmake)

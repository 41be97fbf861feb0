# The benchmarks: oarlume-bench-frames (the plug-in's code per frame on a null back end) and
# oarlume-bench-sim (the simulator's throughput, script switches, the settings read).
# Takes the host targets; gives the bench target and a short smoke test. scripts/bench runs them.

# Figures from a sanitized build would measure the sanitizer; such builds get no benchmarks.
if(CMAKE_CXX_FLAGS MATCHES "sanitize")
    return()
endif()
find_package(benchmark QUIET)
if(NOT benchmark_FOUND)
    message(STATUS "Google Benchmark not found: no bench target")
    return()
endif()

# The plug-in's code as the shipped DLL is compiled (-O2), a copy of its own, so the per-frame
# figures stay those of the code the game runs whatever the host preset's flags become.
add_library(oarlume_core_bench STATIC ${OARLUME_CORE_SOURCES} ${OARLUME_POSIX_PLATFORM_SOURCES}
    ${OARLUME_HOST_STATE_SOURCES})
target_include_directories(oarlume_core_bench PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(oarlume_core_bench PRIVATE -O2)

add_executable(oarlume-bench-frames
    ${CMAKE_SOURCE_DIR}/bench/frameBench.cpp
    ${CMAKE_SOURCE_DIR}/bench/frameStates.cpp
    ${CMAKE_SOURCE_DIR}/bench/nullHook.cpp)
target_compile_options(oarlume-bench-frames PRIVATE -O2)
target_compile_definitions(oarlume-bench-frames PRIVATE OARLUME_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The core calls the hook, so the null back end must follow it on the link line.
target_link_libraries(oarlume-bench-frames PRIVATE oarlume_core_bench benchmark::benchmark)

# The simulator as oarlume-sim is built (the host preset's libraries).
add_executable(oarlume-bench-sim ${CMAKE_SOURCE_DIR}/bench/simBench.cpp)
target_compile_definitions(oarlume-bench-sim PRIVATE OARLUME_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(oarlume-bench-sim PRIVATE oarlume_sim_cli harness benchmark::benchmark)

add_custom_target(bench DEPENDS oarlume-bench-frames oarlume-bench-sim)

# A smoke run: every benchmark once, briefly, so a broken state shows in the test run.
add_test(NAME bench.framesSmoke
    COMMAND oarlume-bench-frames --benchmark_min_time=0.001 --benchmark_format=json)
add_test(NAME bench.simSmoke
    COMMAND oarlume-bench-sim --benchmark_min_time=0.001 --benchmark_format=json)

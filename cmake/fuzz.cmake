# The fuzzers alone, with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (preset fuzz; fuzz/run.sh builds and runs them). Takes the readers and fuzz/; gives ini-fuzz
# (the plug-in's ini reader against its model), scenario-fuzz and ini-check-fuzz (oarlume-sim's
# scenario reader and ini checker, whose messages must stay printable).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "the fuzz preset needs clang (libFuzzer): got ${CMAKE_CXX_COMPILER_ID}")
endif()

set(OARLUME_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)

# A target and its sources, one line each.
set(fuzzTargets
    "ini-fuzz fuzz/iniFuzzTarget.cpp fuzz/iniModel.cpp platform/iniReader.cpp"
    "scenario-fuzz fuzz/scenarioFuzzTarget.cpp tools/oarlumeSim/ride/scenario.cpp
        tools/oarlumeSim/ride/builtinScenarios.cpp
        tools/oarlumeSim/files/inputs.cpp tools/oarlumeSim/files/posix/system.cpp
        tools/oarlumeSim/text/userText.cpp tools/oarlumeSim/text/reference.cpp"
    "ini-check-fuzz fuzz/iniCheckFuzzTarget.cpp tools/oarlumeSim/ini/inspection.cpp
        tools/oarlumeSim/ini/lines.cpp tools/oarlumeSim/ini/settingUses.cpp
        tools/oarlumeSim/files/inputs.cpp tools/oarlumeSim/files/posix/system.cpp
        tools/oarlumeSim/text/userText.cpp")
foreach(line ${fuzzTargets})
    separate_arguments(sources UNIX_COMMAND "${line}")
    list(POP_FRONT sources target)
    list(TRANSFORM sources PREPEND "${CMAKE_SOURCE_DIR}/")
    add_executable(${target} ${sources})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${OARLUME_FUZZ_FLAGS})
    target_link_options(${target} PRIVATE ${OARLUME_FUZZ_FLAGS})
endforeach()

# The checker asks the plug-in's reader for all 25 values of every input. ini-fuzz fuzzes that
# reader; here it keeps the sanitizers but not the fuzzer's tracing of its comparisons, which
# took most of each run and would steer the checker's fuzzing into the reader's states.
add_library(ini-reader-untraced OBJECT ${CMAKE_SOURCE_DIR}/platform/iniReader.cpp)
target_include_directories(ini-reader-untraced PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(ini-reader-untraced PRIVATE -fsanitize=address,undefined
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_sources(ini-check-fuzz PRIVATE $<TARGET_OBJECTS:ini-reader-untraced>)

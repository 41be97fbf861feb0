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
    "ini-fuzz fuzz/iniFuzzTarget.cpp fuzz/iniModel.cpp settings/iniReader.cpp"
    "scenario-fuzz fuzz/scenarioFuzzTarget.cpp tools/oarlumeSim/ride/scenario.cpp
        tools/oarlumeSim/ride/builtinScenarios.cpp
        tools/oarlumeSim/files/inputs.cpp tools/oarlumeSim/text/userText.cpp"
    "ini-check-fuzz fuzz/iniCheckFuzzTarget.cpp tools/oarlumeSim/ini/inspection.cpp
        tools/oarlumeSim/ini/lines.cpp tools/oarlumeSim/ini/settingUses.cpp
        tools/oarlumeSim/files/inputs.cpp tools/oarlumeSim/text/userText.cpp
        settings/iniReader.cpp")
foreach(line ${fuzzTargets})
    separate_arguments(sources UNIX_COMMAND "${line}")
    list(POP_FRONT sources target)
    list(TRANSFORM sources PREPEND "${CMAKE_SOURCE_DIR}/")
    add_executable(${target} ${sources})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${OARLUME_FUZZ_FLAGS})
    target_link_options(${target} PRIVATE ${OARLUME_FUZZ_FLAGS})
endforeach()

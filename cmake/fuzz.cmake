# The ini fuzzer alone, with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (preset fuzz; fuzz/run.sh builds and runs it). Takes settings/iniReader.cpp and fuzz/;
# gives ini-fuzz.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "the fuzz preset needs clang (libFuzzer): got ${CMAKE_CXX_COMPILER_ID}")
endif()

set(OARLUME_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)

add_executable(ini-fuzz
    ${CMAKE_SOURCE_DIR}/fuzz/iniFuzzTarget.cpp
    ${CMAKE_SOURCE_DIR}/fuzz/iniModel.cpp
    ${CMAKE_SOURCE_DIR}/settings/iniReader.cpp)
target_include_directories(ini-fuzz PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(ini-fuzz PRIVATE ${OARLUME_FUZZ_FLAGS})
target_link_options(ini-fuzz PRIVATE ${OARLUME_FUZZ_FLAGS})

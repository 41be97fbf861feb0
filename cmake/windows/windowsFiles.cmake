# Windows' file realities for OarlumeTuner.exe: the check under wine of names in any script,
# read-only files and folders, a file held open by another program and line ends. Takes the
# oarlume-sim target; gives hold-open.exe and the test windows.files.

# The manifest that makes UTF-8 the active code page is OarlumeTuner.manifest, built into the
# exe with its version resource (simulator.cmake).

# Another program holding a file open, as the check needs one.
add_executable(hold-open ${CMAKE_SOURCE_DIR}/wineChecks/holdOpen.cpp)
target_link_libraries(hold-open PRIVATE shell32)
target_link_options(hold-open PRIVATE -static -static-libgcc -static-libstdc++)

add_test(NAME windows.files
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/windowsFiles.sh
            $<TARGET_FILE:oarlume-sim> $<TARGET_FILE:hold-open> ${CMAKE_SOURCE_DIR}
            -- ${CMAKE_CROSSCOMPILING_EMULATOR})

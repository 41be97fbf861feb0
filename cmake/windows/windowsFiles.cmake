# Windows' file realities for oarlume-sim.exe: the manifest that makes UTF-8 the active code
# page, and the check under wine of names in any script, read-only files and folders, a file
# held open by another program and line ends. Takes the oarlume-sim target; gives hold-open.exe
# and the test windows.files.

# One manifest for the Windows tools, kept in cmake/windows/tuner.manifest.
set(OARLUME_TOOLS_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/tuner.manifest)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/toolsManifest.rc
    CONTENT "1 24 \"${OARLUME_TOOLS_MANIFEST}\"\n")
set_source_files_properties(${CMAKE_BINARY_DIR}/toolsManifest.rc PROPERTIES
    OBJECT_DEPENDS ${OARLUME_TOOLS_MANIFEST})
target_sources(oarlume-sim PRIVATE ${CMAKE_BINARY_DIR}/toolsManifest.rc)

# Another program holding a file open, as the check needs one.
add_executable(hold-open ${CMAKE_SOURCE_DIR}/wineChecks/holdOpen.cpp)
target_link_libraries(hold-open PRIVATE shell32)
target_link_options(hold-open PRIVATE -static -static-libgcc -static-libstdc++)

add_test(NAME windows.files
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/windowsFiles.sh
            $<TARGET_FILE:oarlume-sim> $<TARGET_FILE:hold-open> ${CMAKE_SOURCE_DIR}
            -- ${CMAKE_CROSSCOMPILING_EMULATOR})

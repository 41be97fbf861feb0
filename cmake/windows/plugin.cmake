# The plug-in as the game loads it: Oarlume.asi, a PE32+ DLL bound to ScriptHookRDR2.dll.
# Takes OARLUME_CORE_SOURCES and bridge/ScriptHookRDR2.def; gives the Oarlume target, the
# hook's import library, the version resource, and the import-table and version checks.

enable_testing()

find_program(OARLUME_DLLTOOL NAMES x86_64-w64-mingw32-dlltool REQUIRED)
find_program(OARLUME_OBJDUMP NAMES x86_64-w64-mingw32-objdump REQUIRED)

# The hook exports its functions under MSVC-decorated names; the .def maps each plain name the
# code calls to its decorated export. Reused by the stand-in hook DLL, which exports them.
set(OARLUME_HOOK_DEF ${CMAKE_SOURCE_DIR}/bridge/ScriptHookRDR2.def)
set(OARLUME_HOOK_IMPORT_LIB ${CMAKE_BINARY_DIR}/libScriptHookRDR2.a)

add_custom_command(
    OUTPUT ${OARLUME_HOOK_IMPORT_LIB}
    COMMAND ${OARLUME_DLLTOOL} --input-def ${OARLUME_HOOK_DEF}
            --dllname ScriptHookRDR2.dll --output-lib ${OARLUME_HOOK_IMPORT_LIB}
    DEPENDS ${OARLUME_HOOK_DEF}
    COMMENT "Import library for ScriptHookRDR2.dll"
    VERBATIM)
add_custom_target(scriptHookImportLib DEPENDS ${OARLUME_HOOK_IMPORT_LIB})

# Link this to call the hook by its plain names.
add_library(scriptHookImports INTERFACE)
target_link_libraries(scriptHookImports INTERFACE ${OARLUME_HOOK_IMPORT_LIB})
add_dependencies(scriptHookImports scriptHookImportLib)

add_library(Oarlume SHARED ${OARLUME_CORE_SOURCES} ${OARLUME_WINDOWS_PLATFORM_SOURCES})
target_include_directories(Oarlume PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(Oarlume PRIVATE scriptHookImports)
# The interface library carries no build order of its own into a link; say it here.
add_dependencies(Oarlume scriptHookImportLib)
set_target_properties(Oarlume PROPERTIES
    PREFIX ""
    SUFFIX ".asi")
# Runtimes static (the toolchain sets them for the whole build; repeated here because the
# plug-in's import table depends on them), stripped, with a map file kept beside it for debugging.
# Nothing exported: without a .def or dllexport, ld would export every global of the plug-in;
# the loader reaches DllMain through the entry point, not by name. No time stamp in the PE
# header (ld would write the build's time), so two builds of one commit give the same bytes.
target_link_options(Oarlume PRIVATE -static -static-libgcc -static-libstdc++
    -s -Wl,-Map=${CMAKE_BINARY_DIR}/Oarlume.map -Wl,--exclude-all-symbols
    -Wl,--no-insert-timestamp)

# The version resource: players see the release under the file's Properties > Details.
oarlume_version_resource(Oarlume VFT_DLL "Oarlume: hand-rowed row boats, a ScriptHookRDR2 plug-in"
    Oarlume Oarlume.asi "")

include(${CMAKE_SOURCE_DIR}/tests/windows/importTable.cmake)

# The version check on Oarlume.asi, and on a DLL without the resource that it must reject.
find_program(OARLUME_STRINGS NAMES x86_64-w64-mingw32-strings strings REQUIRED)
add_test(NAME windows.versionResource
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/checkVersion.sh ${OARLUME_OBJDUMP}
            ${OARLUME_STRINGS} $<TARGET_FILE:Oarlume> ${PROJECT_VERSION} Oarlume.asi)
add_test(NAME windows.versionResourceRejectsMissing
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/checkVersion.sh ${OARLUME_OBJDUMP}
            ${OARLUME_STRINGS} $<TARGET_FILE:importFixtureUser32> ${PROJECT_VERSION})
set_tests_properties(windows.versionResourceRejectsMissing PROPERTIES
    PASS_REGULAR_EXPRESSION "FAIL: no \\.rsrc section")

# The import- and export-table check on Oarlume.asi, and on three faulty DLLs it must reject.
# Takes the Oarlume target and the hook's import library from cmake/windows/plugin.cmake.

add_test(NAME windows.importTable
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/checkImports.sh ${OARLUME_OBJDUMP} $<TARGET_FILE:Oarlume>)

# Faulty DLL 1: the right hook imports plus USER32.dll.
add_library(importFixtureUser32 SHARED ${CMAKE_CURRENT_LIST_DIR}/importFixture.cpp)
target_include_directories(importFixtureUser32 PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(importFixtureUser32 PRIVATE OARLUME_FIXTURE_USER32)
target_link_libraries(importFixtureUser32 PRIVATE scriptHookImports user32)
add_dependencies(importFixtureUser32 scriptHookImportLib)

# Faulty DLL 2: bound to the hook by the plain names, as a link without the .def's mapping
# would be; it would load against no real hook.
set(plainHookDef ${CMAKE_BINARY_DIR}/ScriptHookRDR2.plain.def)
set(plainHookImportLib ${CMAKE_BINARY_DIR}/libScriptHookRDR2.plain.a)
file(READ ${OARLUME_HOOK_DEF} hookDefText)
string(REGEX REPLACE "[ \t]*==[^\n]*" "" hookDefText "${hookDefText}")
file(WRITE ${plainHookDef} "${hookDefText}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${OARLUME_HOOK_DEF})
add_custom_command(
    OUTPUT ${plainHookImportLib}
    COMMAND ${OARLUME_DLLTOOL} --input-def ${plainHookDef}
            --dllname ScriptHookRDR2.dll --output-lib ${plainHookImportLib}
    DEPENDS ${plainHookDef}
    VERBATIM)
add_custom_target(plainHookImportLib DEPENDS ${plainHookImportLib})
add_library(importFixturePlain SHARED ${CMAKE_CURRENT_LIST_DIR}/importFixture.cpp)
target_include_directories(importFixturePlain PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(importFixturePlain PRIVATE ${plainHookImportLib})
add_dependencies(importFixturePlain plainHookImportLib)

# Faulty DLL 3: the right imports, but linked as ld links by default, exporting its globals.
add_library(importFixtureExport SHARED ${CMAKE_CURRENT_LIST_DIR}/importFixture.cpp)
target_include_directories(importFixtureExport PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(importFixtureExport PRIVATE OARLUME_FIXTURE_EXPORT)
target_link_libraries(importFixtureExport PRIVATE scriptHookImports)
add_dependencies(importFixtureExport scriptHookImportLib)

# Each must fail, and for its own fault.
add_test(NAME windows.importTableRejectsOtherDll
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/checkImports.sh ${OARLUME_OBJDUMP}
            $<TARGET_FILE:importFixtureUser32>)
set_tests_properties(windows.importTableRejectsOtherDll PROPERTIES
    PASS_REGULAR_EXPRESSION "FAIL: imports USER32\\.dll")
add_test(NAME windows.importTableRejectsPlainHookNames
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/checkImports.sh ${OARLUME_OBJDUMP}
            $<TARGET_FILE:importFixturePlain>)
set_tests_properties(windows.importTableRejectsPlainHookNames PROPERTIES
    PASS_REGULAR_EXPRESSION "unexpected: scriptWait\n")
add_test(NAME windows.importTableRejectsExports
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/checkImports.sh ${OARLUME_OBJDUMP}
            $<TARGET_FILE:importFixtureExport>)
set_tests_properties(windows.importTableRejectsExports PROPERTIES
    PASS_REGULAR_EXPRESSION "FAIL: exports 1 name\\(s\\)\n    exported: fixtureSetting\n")

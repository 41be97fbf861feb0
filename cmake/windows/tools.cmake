# Windows programs that run under wine beside the plug-in's own tests.
# Takes the settings sources and the Windows platform seam; gives settings-dump.exe and the test
# that compares it, file by file, with the host build's settings-dump.

add_executable(settings-dump
    ${CMAKE_SOURCE_DIR}/wineChecks/settingsDump.cpp
    ${CMAKE_SOURCE_DIR}/settings/rowingSettings.cpp
    ${CMAKE_SOURCE_DIR}/platform/windows.cpp)
target_include_directories(settings-dump PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(settings-dump PRIVATE -fno-exceptions -fno-rtti)
# C99 printf, so that %.9g prints as on Linux.
target_compile_definitions(settings-dump PRIVATE __USE_MINGW_ANSI_STDIO=1)
target_link_options(settings-dump PRIVATE -static -static-libgcc -static-libstdc++)

# The Linux half comes from the host preset's build.
set(OARLUME_HOST_SETTINGS_DUMP ${CMAKE_SOURCE_DIR}/build/host/settings-dump
    CACHE FILEPATH "settings-dump of the host build, for the ini reader comparison")
add_test(NAME windows.settingsDifferential
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/settingsDifferential.sh
            ${OARLUME_HOST_SETTINGS_DUMP} $<TARGET_FILE:settings-dump>
            ${CMAKE_SOURCE_DIR}/tests/fixtures/ini ${CMAKE_SOURCE_DIR}/Oarlume.ini
            -- ${CMAKE_CROSSCOMPILING_EMULATOR})

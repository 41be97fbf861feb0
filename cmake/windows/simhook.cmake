# The stand-in hook for Windows: ScriptHookRDR2.dll exporting the hook's decorated names, and
# oarlume-host.exe, which loads the real Oarlume.asi through it; both sit beside Oarlume.asi.
# Takes the portable simhook sources, the harness's scripted ride and the Oarlume target; gives
# the load-unload test.

# The hook itself, its control exports, and the built-in game that simResetScriptedRide sets up.
set(SIMHOOK_WINDOWS_SOURCES ${OARLUME_SIMHOOK_WINDOWS_SOURCES}
    ${CMAKE_SOURCE_DIR}/wineChecks/simControl.cpp
    ${CMAKE_SOURCE_DIR}/harness/scriptedGame.cpp
    ${CMAKE_SOURCE_DIR}/harness/scriptedRide.cpp)

# The .def binds each decorated export to the plain definition and adds the control exports.
add_library(ScriptHookRDR2 SHARED ${SIMHOOK_WINDOWS_SOURCES}
    ${CMAKE_SOURCE_DIR}/wineChecks/ScriptHookRDR2.def)
target_include_directories(ScriptHookRDR2 PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(ScriptHookRDR2 PROPERTIES
    PREFIX ""
    # Its own import library name, apart from the plug-in's libScriptHookRDR2.a.
    IMPORT_PREFIX "libstandin"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(ScriptHookRDR2 PRIVATE -static -static-libgcc -static-libstdc++)

add_executable(oarlume-host ${CMAKE_SOURCE_DIR}/wineChecks/oarlumeHost.cpp)
target_include_directories(oarlume-host PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(oarlume-host PRIVATE ScriptHookRDR2)
target_link_options(oarlume-host PRIVATE -static -static-libgcc -static-libstdc++)
set_target_properties(oarlume-host PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The host loads the plug-in from its own folder, so building it builds the plug-in too.
add_dependencies(oarlume-host Oarlume)

enable_testing()
# Registration at attach, scripts running frame by frame, unregistration at detach, in order.
add_test(NAME windows.loadUnload COMMAND oarlume-host check-load-unload 10)

# The scripted ride under wine with the real Oarlume.asi, against the same ride built for Linux.
set(OARLUME_HOST_RIDE_TRACE "${CMAKE_SOURCE_DIR}/build/host/ride-trace" CACHE FILEPATH
    "The Linux ride-trace program the wine ride is compared with")
add_test(NAME windows.rideTraceMatchesLinux
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/rideTraceMatches.sh
        ${CMAKE_SOURCE_DIR}/cmake/wineRun.sh $<TARGET_FILE:oarlume-host> ${OARLUME_HOST_RIDE_TRACE})

# The real Oarlume.asi unloaded at chosen moments of the scripted ride, mid-stroke and mid-wait:
# the host carries on, the detach order holds, and the plug-in loads and runs again.
add_test(NAME windows.unloadAnyMoment
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/unloadAnyMoment.sh
        ${CMAKE_SOURCE_DIR}/cmake/wineRun.sh $<TARGET_FILE:oarlume-host>)

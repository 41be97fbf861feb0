# Windows (mingw-w64): the plug-in, the stand-in hook and the tools that run under wine.
# Each piece has its own file below.

# No build folder in any binary: paths the compiler records (__FILE__, debug info) are written
# relative to the source tree, so a build in another folder gives the same bytes. Of two maps
# that match, the later wins (the build folder usually lies inside the source tree).
add_compile_options(
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>"
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=build/>")

# The stand-in hook's sources for Windows: Win32 fibers in place of Boost.Context.
set(OARLUME_SIMHOOK_WINDOWS_SOURCES ${CMAKE_SOURCE_DIR}/simhook/nativeTable.cpp
    ${CMAKE_SOURCE_DIR}/simhook/simHook.cpp ${CMAKE_SOURCE_DIR}/simhook/fiberWindows.cpp)

# The version resource of a file players get (plugin/version.rc.in) on target: its type
# (VFT_DLL, VFT_APP), description, internal and file name, and a manifest file or "".
enable_language(RC)
# Four numbers for the binary fields, however many the project version has.
string(REPLACE "." ";" oarlumeVersionParts "${PROJECT_VERSION}.0.0.0")
list(SUBLIST oarlumeVersionParts 0 4 oarlumeVersionParts)
list(JOIN oarlumeVersionParts "," oarlumeVersionComma)
function(oarlume_version_resource target versionFileType versionDescription versionInternalName
         versionFileName manifest)
    set(versionManifest "")
    if(manifest)
        # CREATEPROCESS_MANIFEST_RESOURCE_ID of type RT_MANIFEST: the manifest Windows reads as
        # it starts the program.
        set(versionManifest "1 24 \"${manifest}\"")
        set_property(SOURCE ${CMAKE_BINARY_DIR}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS
            ${manifest})
    endif()
    configure_file(${CMAKE_SOURCE_DIR}/plugin/version.rc.in ${CMAKE_BINARY_DIR}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/${target}.rc)
endfunction()

include(${CMAKE_SOURCE_DIR}/cmake/windows/plugin.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/windows/simhook.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/windows/tools.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/windows/simulator.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/windows/tuner.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/windows/windowsFiles.cmake)

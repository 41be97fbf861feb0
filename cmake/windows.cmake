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

include(${CMAKE_SOURCE_DIR}/cmake/windows/plugin.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/windows/simhook.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/windows/tools.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/windows/simulator.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/windows/windowsFiles.cmake)

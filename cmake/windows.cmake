# Windows (mingw-w64): the plug-in, the stand-in hook and the tools that run under wine.
# Each piece has its own file below.

# The Linux ini reader: only platformPosix.cpp calls it; Windows has GetPrivateProfileIntA.
list(FILTER OARLUME_CORE_SOURCES EXCLUDE REGEX "/settings/iniReader\\.cpp$")

include(${CMAKE_SOURCE_DIR}/cmake/windows/plugin.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/windows/simhook.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/windows/tools.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/windows/simulator.cmake)

# Linux tools beside the tests. Takes oarlume_core, the harness and the stand-in hook; gives
# settings-dump, the simulated world, oarlume-sim with its page built in, and ride-trace.

add_executable(settings-dump ${CMAKE_SOURCE_DIR}/tools/settingsDump.cpp)
target_link_libraries(settings-dump PRIVATE oarlume_core)

# The simulated world and oarlume-sim. Everything of the tool but main() is a library, so the
# tests can run its commands; the tests link it too.
file(GLOB SIMWORLD_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/simworld/*.cpp)
add_library(simworld STATIC ${SIMWORLD_SOURCES})
target_include_directories(simworld PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(simworld PUBLIC simhook)

file(GLOB OARLUME_SIM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/oarlumeSim/*.cpp)
list(FILTER OARLUME_SIM_SOURCES EXCLUDE REGEX "/(main|serveUnavailable)\\.cpp$")
# The tuning page and the shipped settings, built into the program as byte arrays.
set(OARLUME_PAGE_DIR ${CMAKE_SOURCE_DIR}/tools/oarlumeSim/page)
set(OARLUME_EMBEDDED
    index.html=${OARLUME_PAGE_DIR}/index.html
    app.js=${OARLUME_PAGE_DIR}/app.js
    app.css=${OARLUME_PAGE_DIR}/app.css
    Oarlume.ini=${CMAKE_SOURCE_DIR}/Oarlume.ini)
set(OARLUME_EMBEDDED_PATHS ${OARLUME_EMBEDDED})
list(TRANSFORM OARLUME_EMBEDDED_PATHS REPLACE "^[^=]*=" "")
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/generated/embeddedFiles.cpp
    COMMAND ${CMAKE_COMMAND} "-DFILES=${OARLUME_EMBEDDED}"
            -DOUT=${CMAKE_BINARY_DIR}/generated/embeddedFiles.cpp
            -P ${CMAKE_SOURCE_DIR}/cmake/embedFiles.cmake
    DEPENDS ${OARLUME_EMBEDDED_PATHS} ${CMAKE_SOURCE_DIR}/cmake/embedFiles.cmake
    COMMENT "Building the tuning page into oarlume-sim"
    VERBATIM)
add_library(oarlume_sim_lib STATIC ${OARLUME_SIM_SOURCES}
    ${CMAKE_BINARY_DIR}/generated/embeddedFiles.cpp)
target_compile_definitions(oarlume_sim_lib PRIVATE
    OARLUME_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    OARLUME_VERSION="${PROJECT_VERSION}")
# Its command line through CLI11, its JSON through nlohmann-json (both Debian packages).
find_package(CLI11 REQUIRED)
find_package(nlohmann_json REQUIRED)
# serve's HTTP server: Debian's cpp-httplib, a shared library whose build options (and so its
# class layouts) come from its pkg-config file.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The core calls the hook, so the stand-in hook must follow it on the link line.
target_link_libraries(oarlume_sim_lib PUBLIC simworld harness oarlume_core simhook
    CLI11::CLI11 nlohmann_json::nlohmann_json PkgConfig::HTTPLIB)

add_executable(oarlume-sim ${CMAKE_SOURCE_DIR}/tools/oarlumeSim/main.cpp)
target_link_libraries(oarlume-sim PRIVATE oarlume_sim_lib)
string(REPLACE "." "\\." oarlumeVersionPattern "${PROJECT_VERSION}")
add_test(NAME oarlumeSim.version COMMAND oarlume-sim --version)
set_tests_properties(oarlumeSim.version PROPERTIES
    PASS_REGULAR_EXPRESSION "^oarlume-sim ${oarlumeVersionPattern}\n$")

target_link_libraries(oarlume_tests PRIVATE oarlume_sim_lib)
target_compile_definitions(oarlume_tests PRIVATE
    OARLUME_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    OARLUME_VERSION="${PROJECT_VERSION}"
    OARLUME_SIM_BINARY="$<TARGET_FILE:oarlume-sim>")
add_dependencies(oarlume_tests oarlume-sim)

# The scripted ride's trace from the Linux build, to compare with the wine run of Oarlume.asi.
add_executable(ride-trace ${CMAKE_SOURCE_DIR}/tools/rideTrace.cpp)
target_link_libraries(ride-trace PRIVATE harness oarlume_core simhook)

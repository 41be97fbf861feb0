# oarlume-sim's rooms, one static library per folder of tools/oarlumeSim, each compiled once and
# linked where it is needed; the host and the windows preset both build them from here.
# Takes the targets oarlume_core, simhook, simworld and harness, CLI11 and nlohmann-json,
# OARLUME_SIM_INI_LIBS (where the core lacks the plug-in's reader of ini text),
# OARLUME_SIM_FILES_SYSTEM (the folder of the files room's seam to the operating system) and
# OARLUME_SIM_SERVE_LIBS (what the server's Beast and Asio need on this platform); gives
# oarlume_sim_cli (the whole tool but main) and oarlume-sim, the tuning page built in.
set(OARLUME_SIM_DIR ${CMAKE_SOURCE_DIR}/tools/oarlumeSim)

# The tuning page and the shipped settings, built into the program as byte arrays.
set(OARLUME_PAGE_DIR ${OARLUME_SIM_DIR}/serve/page)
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
add_library(oarlume_sim_embedded STATIC ${CMAKE_BINARY_DIR}/generated/embeddedFiles.cpp)
target_include_directories(oarlume_sim_embedded PUBLIC ${CMAKE_SOURCE_DIR})

# One room: the .cpp files of one folder (its tests/ apart) as a library, with the rooms and
# libraries it includes from.
function(oarlume_sim_room name folder)
    file(GLOB sources CONFIGURE_DEPENDS ${OARLUME_SIM_DIR}/${folder}/*.cpp)
    add_library(oarlume_sim_${name} STATIC ${sources})
    target_include_directories(oarlume_sim_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(oarlume_sim_${name} PUBLIC ${ARGN})
endfunction()

oarlume_sim_room(text text)
oarlume_sim_room(files files oarlume_sim_text)
file(GLOB OARLUME_SIM_SYSTEM_SOURCES CONFIGURE_DEPENDS
    ${OARLUME_SIM_DIR}/${OARLUME_SIM_FILES_SYSTEM}/*.cpp)
target_sources(oarlume_sim_files PRIVATE ${OARLUME_SIM_SYSTEM_SOURCES})
oarlume_sim_room(ini ini oarlume_sim_files oarlume_core ${OARLUME_SIM_INI_LIBS})
# The core calls the hook, so the stand-in hook follows it on the link line.
oarlume_sim_room(ride ride oarlume_sim_ini simworld harness oarlume_core simhook)
oarlume_sim_room(report report oarlume_sim_ride nlohmann_json::nlohmann_json)
oarlume_sim_room(serve serve oarlume_sim_report oarlume_sim_embedded ${OARLUME_SIM_SERVE_LIBS})
oarlume_sim_room(cli cli oarlume_sim_serve CLI11::CLI11)
# The rooms built on nlohmann-json, Beast and CLI11 spend their compile time instantiating those
# libraries' templates, and a ride spends little of its time in them: a preset may build them
# with lighter flags (the sanitizers' preset: -O0, half the compile time).
if(OARLUME_SIM_LIBRARY_ROOM_FLAGS)
    foreach(room report serve cli)
        target_compile_options(oarlume_sim_${room} PRIVATE ${OARLUME_SIM_LIBRARY_ROOM_FLAGS})
    endforeach()
endif()

# The version: in the JSON documents and --version. The source tree, where the Linux tools find
# the shipped Oarlume.ini: never in the Windows build, which players get (its shipped settings
# are built in).
target_compile_definitions(oarlume_sim_report PRIVATE OARLUME_VERSION="${PROJECT_VERSION}")
target_compile_definitions(oarlume_sim_cli PRIVATE OARLUME_VERSION="${PROJECT_VERSION}")
if(NOT WIN32)
    target_compile_definitions(oarlume_sim_cli PRIVATE OARLUME_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()

add_executable(oarlume-sim ${OARLUME_SIM_DIR}/main.cpp)
target_link_libraries(oarlume-sim PRIVATE oarlume_sim_cli)

# The headless play harness: the game as it ships, driven by replays or soaked
# with random buttons on the virtual clock.
set(PLAY_TOOL_DIR ${CMAKE_CURRENT_LIST_DIR}/play)
find_package(PNG REQUIRED)

file(GLOB PLAY_LIB_SOURCES CONFIGURE_DEPENDS ${PLAY_TOOL_DIR}/*.cpp)
list(FILTER PLAY_LIB_SOURCES EXCLUDE REGEX "_main\\.cpp$")
add_library(quillon_play_lib STATIC ${PLAY_LIB_SOURCES})
# Replays and reports are UTF-8; the game's names are converted where they meet.
target_compile_options(quillon_play_lib PRIVATE -Wall -Wextra -Wno-unused-parameter)
target_link_libraries(quillon_play_lib PUBLIC quillon_game Tonvox PNG::PNG PkgConfig::SDL2)

add_executable(quillon_play ${PLAY_TOOL_DIR}/play_main.cpp)
target_compile_options(quillon_play PRIVATE -Wall -Wextra)
target_compile_definitions(quillon_play PRIVATE QUILLON_PLAY_DATA_DIR="${CMAKE_BINARY_DIR}/data")
target_link_libraries(quillon_play PRIVATE quillon_play_lib)
set_target_properties(quillon_play PROPERTIES BUILD_RPATH "$<TARGET_FILE_DIR:Tonvox>")
add_dependencies(quillon_play game_data game_art)

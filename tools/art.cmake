# Picture and sound generators: they write the game's pictures, sound effects and music
# into ${CMAKE_BINARY_DIR}/data from the recipes in content/art.
set(ART_TOOL_DIR ${CMAKE_CURRENT_LIST_DIR}/art)
set(ART_CONTENT_DIR ${CMAKE_SOURCE_DIR}/content/art)
set(ART_DATA_DIR ${CMAKE_BINARY_DIR}/data)
set(ART_STAMP_DIR ${CMAKE_CURRENT_BINARY_DIR})

file(GLOB ART_LIB_SOURCES CONFIGURE_DEPENDS ${ART_TOOL_DIR}/*.cpp)
list(FILTER ART_LIB_SOURCES EXCLUDE REGEX "_main\\.cpp$")
add_library(quillon_art STATIC ${ART_LIB_SOURCES})
target_compile_options(quillon_art PRIVATE -Wall -Wextra -Wno-unused-parameter)
target_link_libraries(quillon_art PUBLIC platform PkgConfig::VORBIS)

add_executable(art_pictures ${ART_TOOL_DIR}/pictures_main.cpp)
target_link_libraries(art_pictures PRIVATE quillon_art)
add_executable(art_sounds ${ART_TOOL_DIR}/sounds_main.cpp)
target_link_libraries(art_sounds PRIVATE quillon_art)

# Each step records its run in a stamp; the generators write each file beside its
# target and rename it into place, and write nothing when a recipe has an error.
file(GLOB ART_PICTURE_RECIPES CONFIGURE_DEPENDS ${ART_CONTENT_DIR}/*.txt)
list(FILTER ART_PICTURE_RECIPES EXCLUDE REGEX "sounds\\.txt$")
add_custom_command(
  OUTPUT ${ART_STAMP_DIR}/art_pictures.stamp
  COMMAND art_pictures ${ART_CONTENT_DIR} ${ART_DATA_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ART_STAMP_DIR}/art_pictures.stamp
  DEPENDS art_pictures ${ART_PICTURE_RECIPES}
  COMMENT "Drawing the pictures"
  VERBATIM)

add_custom_command(
  OUTPUT ${ART_STAMP_DIR}/art_effects.stamp
  COMMAND art_sounds effects ${ART_CONTENT_DIR} ${ART_DATA_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ART_STAMP_DIR}/art_effects.stamp
  DEPENDS art_sounds ${ART_CONTENT_DIR}/sounds.txt
  COMMENT "Synthesising the sound effects"
  VERBATIM)

file(GLOB ART_MUSIC_RECIPES CONFIGURE_DEPENDS ${ART_CONTENT_DIR}/music/*.txt)
add_custom_command(
  OUTPUT ${ART_STAMP_DIR}/art_music.stamp
  COMMAND art_sounds music ${ART_CONTENT_DIR} ${ART_DATA_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ART_STAMP_DIR}/art_music.stamp
  DEPENDS art_sounds ${ART_MUSIC_RECIPES}
  COMMENT "Composing the music"
  VERBATIM)

add_custom_target(game_art ALL
  DEPENDS ${ART_STAMP_DIR}/art_pictures.stamp ${ART_STAMP_DIR}/art_effects.stamp
          ${ART_STAMP_DIR}/art_music.stamp)

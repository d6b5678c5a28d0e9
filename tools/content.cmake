# Content compilers: event scripts, maps, enemies and help texts from content/
# into ${CMAKE_BINARY_DIR}/data. Each tool writes its output beside the target and
# renames it into place, and writes nothing when its source has an error.
set(CONTENT_TOOL_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CONTENT_SOURCE_DIR ${CMAKE_SOURCE_DIR}/content)
set(CONTENT_DATA_DIR ${CMAKE_BINARY_DIR}/data)

add_library(content_tools STATIC
  ${CONTENT_TOOL_DIR}/tool_io.cpp
  ${CONTENT_TOOL_DIR}/table_names.cpp
  ${CONTENT_TOOL_DIR}/event_script.cpp
  ${CONTENT_TOOL_DIR}/map_builder.cpp
  ${CONTENT_TOOL_DIR}/enemy_builder.cpp
  ${CONTENT_TOOL_DIR}/help_builder.cpp
  ${CONTENT_TOOL_DIR}/content_check.cpp
  ${CONTENT_TOOL_DIR}/world_coverage.cpp)
# Tools handle text as UTF-8 and convert it to Shift-JIS themselves.
target_compile_options(content_tools PRIVATE -Wall -Wextra -Wno-unused-parameter)
target_link_libraries(content_tools PUBLIC quillon_core quillon_field quillon_battle platform)

foreach(tool eventc eventdis mapc enemyc helpc contentcheck)
  add_executable(quillon_${tool} ${CONTENT_TOOL_DIR}/${tool}_main.cpp)
  target_compile_options(quillon_${tool} PRIVATE -Wall -Wextra)
  target_link_libraries(quillon_${tool} PRIVATE content_tools)
endforeach()

set(CONTENT_OUTPUTS)
# content_rule(TOOL SUBFOLDER EXTENSION SOURCES...): one custom command per source,
# data/SUBFOLDER/<source name without .txt><EXTENSION>.
function(content_rule tool folder ext)
  set(outputs)
  foreach(src ${ARGN})
    get_filename_component(name ${src} NAME_WE)
    set(out ${CONTENT_DATA_DIR}/${folder}/${name}${ext})
    add_custom_command(
      OUTPUT ${out}
      COMMAND quillon_${tool} ${src} ${out}
      DEPENDS quillon_${tool} ${src} ${CONTENT_EXTRA_DEPENDS}
      COMMENT "Building data/${folder}/${name}${ext}"
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  set(CONTENT_OUTPUTS ${CONTENT_OUTPUTS} ${outputs} PARENT_SCOPE)
endfunction()

file(GLOB CONTENT_EVENTS CONFIGURE_DEPENDS ${CONTENT_SOURCE_DIR}/event/event*.txt)
file(GLOB CONTENT_MAPS CONFIGURE_DEPENDS ${CONTENT_SOURCE_DIR}/map/map*.txt)
file(GLOB CONTENT_ENEMIES CONFIGURE_DEPENDS ${CONTENT_SOURCE_DIR}/enemy/enemy*.txt)
file(GLOB CONTENT_HELP CONFIGURE_DEPENDS ${CONTENT_SOURCE_DIR}/help/*.txt)

# Shared files that scripts include: every script is rebuilt when one changes.
file(GLOB CONTENT_EVENT_SHARED CONFIGURE_DEPENDS ${CONTENT_SOURCE_DIR}/event/*.txt)
list(FILTER CONTENT_EVENT_SHARED EXCLUDE REGEX "/event[0-9]+\\.txt$")
set(CONTENT_EXTRA_DEPENDS ${CONTENT_EVENT_SHARED})
content_rule(eventc event .eve ${CONTENT_EVENTS})
set(CONTENT_EXTRA_DEPENDS ${CONTENT_SOURCE_DIR}/tiles.txt)
content_rule(mapc map .map ${CONTENT_MAPS})
set(CONTENT_EXTRA_DEPENDS)
content_rule(enemyc enemy .ene ${CONTENT_ENEMIES})
content_rule(helpc help "" ${CONTENT_HELP})

add_custom_target(game_data ALL DEPENDS ${CONTENT_OUTPUTS})

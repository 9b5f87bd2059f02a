# The game and its framework: one library over the game folders (framework/, game/, ui/,
# economy/, ads/, services/, presentation/, debug/). It uses the engine; the engine never
# includes it.
set(HEXGAME_DIRS framework game ui economy ads services presentation debug)
set(HEXGAME_GLOBS)
foreach(dir IN LISTS HEXGAME_DIRS)
  list(APPEND HEXGAME_GLOBS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
endforeach()
file(GLOB_RECURSE HEXGAME_SOURCES CONFIGURE_DEPENDS ${HEXGAME_GLOBS})

add_library(hexgame STATIC ${HEXGAME_SOURCES})
target_include_directories(hexgame PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(hexgame PUBLIC hexengine)
hexdrop_warnings(hexgame)

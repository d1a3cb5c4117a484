# quadrel-tool: the player's model, engine and renderer without any window.
find_package(PNG REQUIRED) # render writes its pictures a row at a time
add_library(quadrel_tool_lib STATIC
  ${CMAKE_CURRENT_LIST_DIR}/quadrel-tool/ToolCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quadrel-tool/ToolRender.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quadrel-tool/PuzzleCommands.cpp)
target_include_directories(quadrel_tool_lib PUBLIC ${CMAKE_CURRENT_LIST_DIR}/quadrel-tool)
target_link_libraries(quadrel_tool_lib PUBLIC quadrel_model quadrel_engine quadrel_game_rules quadrel_puzzles quadrel_render Qt6::Gui PNG::PNG)

add_executable(quadrel-tool ${CMAKE_CURRENT_LIST_DIR}/quadrel-tool/main.cpp)
target_link_libraries(quadrel-tool PRIVATE quadrel_tool_lib)

# quadrel-tool: the player's model, engine and renderer without any window. The commands
# live in a library without Qt; render draws through a second library, which only the
# helper program quadrel-render (run by quadrel-tool for render) and the tests load.
include(GNUInstallDirs)
find_package(PNG REQUIRED) # render writes its pictures a row at a time
add_library(quadrel_tool_lib STATIC
  ${CMAKE_CURRENT_LIST_DIR}/quadrel-tool/ToolCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quadrel-tool/PuzzleCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quadrel-tool/BookCommand.cpp)
target_include_directories(quadrel_tool_lib PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quadrel_tool_lib PUBLIC quadrel_model quadrel_engine quadrel_logic quadrel_game_rules quadrel_puzzles)

add_library(quadrel_tool_render STATIC ${CMAKE_CURRENT_LIST_DIR}/quadrel-tool/ToolRender.cpp)
target_link_libraries(quadrel_tool_render PUBLIC quadrel_tool_lib quadrel_render Qt6::Gui PNG::PNG)

# Where quadrel-tool finds the helper: beside it in the build tree, under libexec when
# installed.
set(QUADREL_RENDER_HELPER_DIR ${CMAKE_INSTALL_LIBEXECDIR}/quadrel)
file(RELATIVE_PATH render_helper_from_bin ${CMAKE_INSTALL_PREFIX}/${QUADREL_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${QUADREL_RENDER_HELPER_DIR}/quadrel-render)

add_executable(quadrel-tool ${CMAKE_CURRENT_LIST_DIR}/quadrel-tool/main.cpp)
target_link_libraries(quadrel-tool PRIVATE quadrel_tool_lib)
target_compile_definitions(quadrel-tool PRIVATE QUADREL_RENDER_HELPER="quadrel-render"
                           QUADREL_INSTALLED_RENDER_HELPER="${render_helper_from_bin}")

add_executable(quadrel-render ${CMAKE_CURRENT_LIST_DIR}/quadrel-tool/RenderMain.cpp)
target_link_libraries(quadrel-render PRIVATE quadrel_tool_render)
add_dependencies(quadrel-tool quadrel-render)

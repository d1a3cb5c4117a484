# The example layouts, written by the deterministic builder of the tests' support library.
add_executable(make_examples ${CMAKE_CURRENT_LIST_DIR}/make_examples/main.cpp)
target_link_libraries(make_examples PRIVATE quadrel_test_support)

# `cmake --build <dir> --target examples` regenerates the committed files.
add_custom_target(examples
  COMMAND make_examples ${PROJECT_SOURCE_DIR}/examples
  COMMENT "Writing the example layouts")

# test_core also checks the core's internal id sets and edge store directly, and loads a tiny
# plugin library of its own (kept out of the folder the command loads).
target_sources(${TEST_TARGET} PRIVATE "${PROJECT_SOURCE_DIR}/core/graph/IdSet.cpp"
  "${PROJECT_SOURCE_DIR}/core/graph/EdgeEnds.cpp")
target_include_directories(${TEST_TARGET} PRIVATE "${PROJECT_SOURCE_DIR}/core/graph")

add_library(vekra_test_plugin MODULE "${CMAKE_CURRENT_LIST_DIR}/plugin/TestPlugin.cpp")
target_link_libraries(vekra_test_plugin PRIVATE vekra-core)
set_target_properties(vekra_test_plugin PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/core-test-plugins")
add_dependencies(${TEST_TARGET} vekra_test_plugin)
target_compile_definitions(${TEST_TARGET} PRIVATE
  VEKRA_TEST_PLUGIN="$<TARGET_FILE:vekra_test_plugin>")

# The command's text helpers and JSON writer are tested in process as well;
# the sample generator is run by the end-to-end tests.
target_sources(${TEST_TARGET} PRIVATE
  "${PROJECT_SOURCE_DIR}/tools/vkrb/Text.cpp"
  "${PROJECT_SOURCE_DIR}/tools/vkrb/JsonDump.cpp")
target_include_directories(${TEST_TARGET} PRIVATE "${PROJECT_SOURCE_DIR}/tools/vkrb")
target_compile_definitions(${TEST_TARGET} PRIVATE VEKRA_SAMPLE_BINARY="$<TARGET_FILE:vkrb-sample>")
add_dependencies(${TEST_TARGET} vkrb-sample)

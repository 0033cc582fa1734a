# test_draw checks the pictures of `vkrb draw` with a real XML parser
# (libxml2, Debian libxml2-dev), in process and through the command.
find_package(LibXml2 REQUIRED)
target_sources(${TEST_TARGET} PRIVATE
  "${PROJECT_SOURCE_DIR}/tools/vkrb/Draw.cpp"
  "${PROJECT_SOURCE_DIR}/tools/vkrb/Text.cpp")
target_include_directories(${TEST_TARGET} PRIVATE "${PROJECT_SOURCE_DIR}/tools/vkrb")
target_link_libraries(${TEST_TARGET} PRIVATE LibXml2::LibXml2)
target_compile_definitions(${TEST_TARGET} PRIVATE VEKRA_SAMPLE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")

# test_robustness runs the fuzz targets' entry functions over the committed
# corpora and regression inputs, so it compiles them (and the JSON reader and
# dump of the vkrb command they drive) itself; it also replaces the global
# operator new to measure memory (MemoryProbe.cpp).
set(VKRFUZZ_DIR "${PROJECT_SOURCE_DIR}/fuzz")
set(VKRB_TOOL_DIR "${PROJECT_SOURCE_DIR}/tools/vkrb")
target_sources(${TEST_TARGET} PRIVATE
  "${VKRFUZZ_DIR}/FuzzSupport.cpp" "${VKRFUZZ_DIR}/ImportEntry.cpp" "${VKRFUZZ_DIR}/DataSetEntry.cpp"
  "${VKRFUZZ_DIR}/ValueEntry.cpp" "${VKRFUZZ_DIR}/JsonEntry.cpp"
  "${VKRB_TOOL_DIR}/JsonRead.cpp" "${VKRB_TOOL_DIR}/JsonDump.cpp" "${VKRB_TOOL_DIR}/Text.cpp")
target_include_directories(${TEST_TARGET} PRIVATE "${VKRFUZZ_DIR}" "${VKRB_TOOL_DIR}")
target_compile_definitions(${TEST_TARGET} PRIVATE VEKRA_FUZZ_DIR="${VKRFUZZ_DIR}")

# test_formats drives the format plugins through the registry after loading
# the build's plugin folder, and checks the files the interop peers (NetworkX,
# python-igraph, Graphviz) write and read; it also tests the value helpers of
# the module directly.
add_dependencies(${TEST_TARGET} vekraformats)
target_sources(${TEST_TARGET} PRIVATE
  "${PROJECT_SOURCE_DIR}/formats/ValueText.cpp")
target_include_directories(${TEST_TARGET} PRIVATE "${PROJECT_SOURCE_DIR}/formats")
find_program(VEKRA_DOT_PROGRAM dot)
target_compile_definitions(${TEST_TARGET} PRIVATE
  VEKRA_PYTHON="/usr/bin/python3"
  VEKRA_TEST_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}"
  VEKRA_DOT_PROGRAM="${VEKRA_DOT_PROGRAM}"
  VEKRA_HAVE_GRAPHML=$<BOOL:${VEKRA_HAVE_GRAPHML}>
  VEKRA_HAVE_DOT=$<BOOL:${VEKRA_HAVE_DOT}>)

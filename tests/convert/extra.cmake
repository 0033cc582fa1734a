# The sample data of the project, converted by the end-to-end tests.
target_compile_definitions(${TEST_TARGET} PRIVATE VEKRA_SAMPLE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")

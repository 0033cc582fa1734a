# vekra_add_test(<area> SOURCES <file>... [INCLUDES <dir>...] [LIBRARIES <lib>...]
#                [DEFINITIONS <def>...] [DEPENDS <target>...] [THREADED <gtest filter>])
#
# Builds the GoogleTest program test_<area> from the listed sources (test files
# are named ...Test.cpp; helpers sit beside them), linked with the core library,
# the module's code and tests/support/. Every test of the program is registered
# with ctest as "<area>.<Suite>.<Test>", so `ctest -R '^<area>\.'` runs one area.
# Each program may use:
#   VEKRA_PLUGIN_DIR       the plugin folder of the build tree,
#   VEKRA_VKRB_BINARY      the vkrb command of the build tree,
#   VEKRA_SAMPLE_DATA_DIR  the project's sample data (data/).
# THREADED names the suites that start threads (a GoogleTest filter such as
# "Pool.*:Layout.Threads*"). In a ThreadSanitizer build only those are
# registered, each with the label "threads", which is what `ctest -L threads`
# (the tsan configuration of scripts/run-tests.sh) runs.
# Relative SOURCES and INCLUDES are taken from the calling folder.
include_guard(GLOBAL)
find_package(GTest REQUIRED)
include(GoogleTest)

set(VEKRA_TEST_SUPPORT_DIR "${CMAKE_CURRENT_LIST_DIR}/../tests/support")
get_filename_component(VEKRA_TEST_SUPPORT_DIR "${VEKRA_TEST_SUPPORT_DIR}" ABSOLUTE)

function(vekra_add_test area)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "THREADED" "SOURCES;INCLUDES;LIBRARIES;DEFINITIONS;DEPENDS")
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "vekra_add_test(${area}): no SOURCES")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vekra_add_test(${area}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(target "test_${area}")
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE "${VEKRA_TEST_SUPPORT_DIR}" ${ARG_INCLUDES})
  target_link_libraries(${target} PRIVATE vkrbexport_obj vekra-core ${ARG_LIBRARIES}
    GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    VEKRA_PLUGIN_DIR="${VEKRA_PLUGIN_BUILD_DIR}"
    VEKRA_VKRB_BINARY="$<TARGET_FILE:vkrb>"
    VEKRA_SAMPLE_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
    ${ARG_DEFINITIONS})
  add_dependencies(${target} vkrb vkrbimport ${ARG_DEPENDS})
  if(VEKRA_TSAN)
    if(ARG_THREADED)
      gtest_discover_tests(${target} TEST_PREFIX "${area}." TEST_FILTER "${ARG_THREADED}" DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 900 LABELS threads)
    endif()
  else()
    gtest_discover_tests(${target} TEST_PREFIX "${area}." DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()

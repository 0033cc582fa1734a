# vekra_add_plugin(<target> VERSION_SCRIPT <file> [SOURCES <file>...])
#
# A plugin library as the hosts load it: a MODULE library (dlopen, never
# linked) written to the build tree's plugin folder, exporting only what its
# version script lists, finding the core library two folders up
# (<libdir>/vekra/plugins -> <libdir>; the build tree has the same layout, so
# it is linked once with that RUNPATH and installed unchanged), and installed
# into the plugin folder. It links the core library privately; add its other
# sources and libraries with target_sources/target_link_libraries.
include_guard(GLOBAL)

function(vekra_add_plugin target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "VERSION_SCRIPT" "SOURCES")
  if(NOT ARG_VERSION_SCRIPT)
    message(FATAL_ERROR "vekra_add_plugin(${target}): no VERSION_SCRIPT")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vekra_add_plugin(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE vekra-core)
  target_link_options(${target} PRIVATE "LINKER:--version-script=${ARG_VERSION_SCRIPT}")
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY "${VEKRA_PLUGIN_BUILD_DIR}"
    LINK_DEPENDS "${ARG_VERSION_SCRIPT}"
    INSTALL_RPATH "$ORIGIN/../.."
    BUILD_WITH_INSTALL_RPATH ON)
  install(TARGETS ${target} LIBRARY DESTINATION "${VEKRA_PLUGIN_SUBDIR}" COMPONENT runtime)
endfunction()

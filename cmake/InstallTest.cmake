# The installation check of `make test`: scripts/test-install.sh installs this
# build tree into a temporary prefix, runs the installed vkrb, and builds and
# runs examples/embed against the installation (find_package and pkg-config).
# A sanitized build hands its sanitizer flags to the example, whose libraries
# need the sanitizer runtime.
set(VEKRA_EXAMPLE_FLAGS "")
if(VEKRA_SANITIZE)
  set(VEKRA_EXAMPLE_FLAGS "-fsanitize=address,undefined")
elseif(VEKRA_TSAN)
  set(VEKRA_EXAMPLE_FLAGS "-fsanitize=thread")
endif()
add_test(NAME install_and_embed
  COMMAND "${PROJECT_SOURCE_DIR}/scripts/test-install.sh" "${PROJECT_BINARY_DIR}" "${VEKRA_EXAMPLE_FLAGS}")
set_tests_properties(install_and_embed PROPERTIES TIMEOUT 300 ENVIRONMENT "CMAKE=${CMAKE_COMMAND}")

# No program or library of the build tree or of an installation may have an
# empty or relative RUNPATH/RPATH entry (one that depends on the current folder).
add_test(NAME runpath_entries COMMAND "${PROJECT_SOURCE_DIR}/scripts/check-runpath.sh" "${PROJECT_BINARY_DIR}")
set_tests_properties(runpath_entries PROPERTIES TIMEOUT 300 ENVIRONMENT "CMAKE=${CMAKE_COMMAND}")

# The Debian documents of the package: /usr/share/doc/vekra/copyright and
# changelog.gz, the latter compressed at build time from packaging/changelog
# (gzip -9n: no name or time stamp, so the same bytes every build). The
# changelog's newest entry must name the project's version.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/changelog" VEKRA_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT VEKRA_CHANGELOG_TOP MATCHES "^vekra \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not for version ${PROJECT_VERSION}: "
                      "${VEKRA_CHANGELOG_TOP}")
endif()
find_program(VEKRA_GZIP gzip REQUIRED)
set(VEKRA_CHANGELOG_GZ "${PROJECT_BINARY_DIR}/packaging/changelog.gz")
add_custom_command(OUTPUT "${VEKRA_CHANGELOG_GZ}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/packaging"
  COMMAND "${VEKRA_GZIP}" -9n -c "${CMAKE_CURRENT_LIST_DIR}/changelog" > "${VEKRA_CHANGELOG_GZ}"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/changelog"
  COMMENT "Compressing the changelog")
add_custom_target(vekra-changelog ALL DEPENDS "${VEKRA_CHANGELOG_GZ}")
set(VEKRA_PACKAGE_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/vekra")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/copyright" "${VEKRA_CHANGELOG_GZ}"
  DESTINATION "${VEKRA_PACKAGE_DOCDIR}" COMPONENT runtime)

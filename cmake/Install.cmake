# Installation layout, the CMake package (find_package(Vekra) -> vekra::core),
# the pkg-config file and the Debian package.
include(CMakePackageConfigHelpers)

set(VEKRA_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Vekra")

# Installed binaries find the core library next to themselves, so an unpacked
# package runs from any folder.
# (Plugins get theirs from vekra_add_plugin.) The build tree has the installed
# layout, so this $ORIGIN path holds there too: linked with it once and
# installed unchanged. (An RPATH that the install step rewrites gets a
# trailing ':' reserved in the build tree, an empty entry, which means the
# current folder.)
set_target_properties(vkrb PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}" BUILD_WITH_INSTALL_RPATH ON)
set_target_properties(vekra-core PROPERTIES EXPORT_NAME core)

install(TARGETS vekra-core vekra-draw EXPORT VekraTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT runtime NAMELINK_COMPONENT dev
  INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(TARGETS vkrb RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT runtime)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/vekra" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT dev)
install(DIRECTORY DESTINATION "${CMAKE_INSTALL_DATADIR}/vekra/bitmaps" COMPONENT runtime)

install(EXPORT VekraTargets NAMESPACE vekra:: DESTINATION "${VEKRA_CMAKE_DIR}" COMPONENT dev)
configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/VekraConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/VekraConfig.cmake"
  INSTALL_DESTINATION "${VEKRA_CMAKE_DIR}"
  PATH_VARS VEKRA_PLUGIN_SUBDIR)
write_basic_package_version_file("${PROJECT_BINARY_DIR}/VekraConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/VekraConfig.cmake" "${PROJECT_BINARY_DIR}/VekraConfigVersion.cmake"
  DESTINATION "${VEKRA_CMAKE_DIR}" COMPONENT dev)

# vekra.pc names the prefix the files go to, which is only known when they are
# installed (cmake --install --prefix, the package's /usr): the configured file
# keeps a placeholder for it that the install step fills in.
set(VEKRA_PC_PREFIX "@VEKRA_PC_PREFIX@")
configure_file("${PROJECT_SOURCE_DIR}/cmake/vekra.pc.in" "${PROJECT_BINARY_DIR}/vekra.pc.in" @ONLY)
install(CODE "set(VEKRA_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${PROJECT_BINARY_DIR}/vekra.pc.in\" \"${PROJECT_BINARY_DIR}/vekra.pc\" @ONLY)"
  COMPONENT dev)
install(FILES "${PROJECT_BINARY_DIR}/vekra.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT dev)

include("${PROJECT_SOURCE_DIR}/packaging/Documents.cmake")

set(CPACK_PACKAGE_NAME "vekra")
set(CPACK_PACKAGE_VENDOR "Vekra developers")
set(CPACK_PACKAGE_CONTACT "Vekra developers <dev@vekra.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vekra graph framework core, the VKRB import module and the vkrb command")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
if(VEKRA_PYTHON_PACKAGE_RECOMMENDS)  # the Python package was built
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${VEKRA_PYTHON_PACKAGE_RECOMMENDS}")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
include(CPack)

# What `cmake --install` puts where, and the Debian package made of the same (`cpack -G DEB`).
include(GNUInstallDirs)

install(TARGETS velmor velidx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES docs/velmor.1 docs/velidx.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The examples are a door directory ready to copy: lists, title screens, a configuration, a node.
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmor/examples)

set(CPACK_PACKAGE_NAME velmor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The velmor maintainers <maintainers@users.noreply.c-seed-65935972.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vellimor's Top Ten, a BBS door of Top Ten lists, and its index builder")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

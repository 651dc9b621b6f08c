# What `cmake --install` puts where, the Debian package made of the same (`cpack -G DEB`), and the
# release archive for any x86-64 Linux (`cpack -G TGZ`). Each is made of install components:
#   programs  the programs, the manual pages, the README and the examples, in every form;
#   notices   LICENSE and CHANGELOG.md beside the README, for `cmake --install`;
#   debian    what a Debian package has in their place: the copyright file, its own changelog in
#             Debian's form (cmake/debian/changelog) and the lintian overrides;
#   archive   the archive's own flat layout (only the archive installs it).
include(GNUInstallDirs)

# Compressed as Debian wants them (-9 for the most, -n for no name or time, so the bytes repeat).
set(compressed ${PROJECT_BINARY_DIR}/compressed)
foreach(file docs/velmor.1 docs/velidx.1 cmake/debian/changelog)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${compressed}/${name}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed}
                     COMMAND sh -c "gzip -9n -c '${PROJECT_SOURCE_DIR}/${file}' >'${compressed}/${name}.gz'"
                     DEPENDS ${PROJECT_SOURCE_DIR}/${file} VERBATIM)
  list(APPEND compressed_files ${compressed}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed_files})
set(manual_pages ${compressed}/velmor.1.gz ${compressed}/velidx.1.gz)

install(TARGETS velmor velidx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)
# The examples are a door directory ready to copy: lists, title screens, a configuration, a node,
# and each host's entry; the hosts' scripts stay executable.
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmor/examples USE_SOURCE_PERMISSIONS
        COMPONENT programs)
install(FILES LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT notices)

install(FILES cmake/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${compressed}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES cmake/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME velmor COMPONENT debian EXCLUDE_FROM_ALL)

# The archive unpacks to one folder: bin/, man/man1/, the README, LICENSE, CHANGELOG.md, examples/.
install(TARGETS velmor velidx RUNTIME DESTINATION bin COMPONENT archive EXCLUDE_FROM_ALL)
install(FILES ${manual_pages} DESTINATION man/man1 COMPONENT archive EXCLUDE_FROM_ALL)
install(FILES README.md LICENSE CHANGELOG.md DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)
install(DIRECTORY examples/ DESTINATION examples USE_SOURCE_PERMISSIONS COMPONENT archive EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME velmor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The velmor maintainers <maintainers@velmor.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "BBS door of Top Ten lists, with its index builder")
# Debian's form: lines of at most 80 columns, each following line indented by the package tool.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Vellimor's Top Ten is a door for bulletin-board systems: the BBS starts it\n"
       "for one caller, and it shows the caller a paged menu of Top Ten lists and the\n"
       "list the caller picks, in ANSI colour. It reads the caller from the drop file\n"
       "the BBS wrote (DOOR.SYS, DOOR32.SYS, PCBOARD.SYS and the other DOS-era\n"
       "formats), on a serial line or on its standard handles, mirrors the visit on\n"
       "the sysop's local screen with two status lines and the sysop's keys, and\n"
       "writes the changed caller data back. The companion program velidx builds the\n"
       "index of lists the door offers.")
# comm: software for callers on serial lines and modems, where BBS doors come from.
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME "velmor-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
# Which components each generator packs, and the Debian package's /usr (cmake/cpack_per_generator.cmake).
set(CPACK_VELMOR_BUILD_DIR ${PROJECT_BINARY_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_per_generator.cmake)
include(CPack)

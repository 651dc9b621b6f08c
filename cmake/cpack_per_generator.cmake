# Read by cpack once for each generator: the Debian package has the programs with Debian's own
# copyright file and changelog under /usr; the archive has its flat layout in one folder.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_VELMOR_BUILD_DIR};velmor;programs;/"
                                   "${CPACK_VELMOR_BUILD_DIR};velmor;debian;/")
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_VELMOR_BUILD_DIR};velmor;archive;/")
endif()

# Read by cpack once for each package it makes: the .deb holds the installed tree under /usr, the
# .tar.gz the archive's tree, in a folder of its own.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_KORAVELLE_BUILD_DIR};Koravelle;game;/")
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
elseif(CPACK_GENERATOR STREQUAL "TGZ")
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_KORAVELLE_BUILD_DIR};Koravelle;archive;/")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_KORAVELLE_ARCHIVE_NAME}")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()

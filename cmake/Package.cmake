# The Debian package (`./dev package` runs `cpack -G DEB` in the build folder): the install tree
# of Install.cmake under /usr, its runtime dependencies computed by dpkg-shlibdeps from the
# programs' linked libraries. No maintainer scripts: Debian's own triggers update the desktop
# menu, the file-type database and the icon cache when files land in their folders.
set(FLOWMERE_MAINTAINER "Flowmere developers <maintainers@users.noreply.c-seed-4d21a5a3.example>"
    CACHE STRING "Maintainer field of the Debian package")

# Documentation every Debian package carries: the copyright file and, for a package built from
# its own source (no Debian revision in the version), changelog.gz. The changelog's date follows
# SOURCE_DATE_EPOCH when set, so a rebuild can be byte-identical.
set(doc ${CMAKE_BINARY_DIR}/package-doc)
file(MAKE_DIRECTORY ${doc})
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${doc}/changelog
  "flowmere (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
  "  * Built from the Flowmere source tree.\n\n"
  " -- ${FLOWMERE_MAINTAINER}  ${changelog_date}\n")
find_program(FLOWMERE_GZIP gzip)
if(FLOWMERE_GZIP)
  execute_process(COMMAND ${FLOWMERE_GZIP} -9nf ${doc}/changelog)
  install(FILES ${doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/flowmere)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/flowmere)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME flowmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${FLOWMERE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "river-discharge measurements: show, check and export")
# The extended description (CPack puts the summary above it and indents every line).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Flowmere loads river-discharge measurements of three field instruments: the
Tarvo acoustic profiler, the ZOX point-velocity meter and the Torvel meter's
TSV exports. It recomputes them (power-law profiles, mid- and mean-section
discharge with edges, ice and slush, ISO 748 uncertainty), checks the
instrument's quality issues, shows the cross-section in charts and reports,
and exports for hydrological databases (BIBER XML, BAREME, JAU, text and
rich-text reports).

The package holds the window (flowmere), the batch front end (flowmere-cli)
and the ZOX firmware upgrader (zox_upgrade).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Owned by root whatever user builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

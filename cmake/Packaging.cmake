# The Debian package (scripts/package.sh runs cpack over these rules): the
# program's install rules plus what a desktop package carries besides them:
# the AppStream metainfo, the manual pages, the operator's guide, the changelog,
# the copyright and the scheduling examples. The batch program (src/batch) installs itself beside the
# window's.
include(GNUInstallDirs)

set(QE_PACKAGE_MAINTAINER "quebra-encerrante maintainers <maintainers@quebra-encerrante.invalid>"
    CACHE STRING "Maintainer field of the package and its changelog")
set(QE_PROJECT_URL "https://github.com/quebra-encerrante/quebra-encerrante"
    CACHE STRING "Home page of the project, in the package and the metainfo")
set(QE_SCREENSHOT_URL
    "https://raw.githubusercontent.com/quebra-encerrante/quebra-encerrante/main/docs/screenshot.png"
    CACHE STRING "Where software centres fetch the picture of the window (docs/screenshot.png)")
# The AppStream id follows the home page (hyphens become underscores there).
set(QE_APPSTREAM_ID "io.github.quebra_encerrante.quebra_encerrante")
# No licence has been granted for the program: all rights are reserved.
set(QE_PROJECT_LICENSE "LicenseRef-proprietary")
set(QE_LICENSE_TEXT "No licence is granted: all rights reserved.")
set(QE_COPYRIGHT "2026 quebra-encerrante developers")
# The release of PROJECT_VERSION, for the metainfo and the changelog entry.
set(QE_RELEASE_DATE "2026-12-16")
set(QE_RELEASE_DATE_RFC2822 "Wed, 16 Dec 2026 00:00:00 +0000")
set(QE_SYSTEM_CLIENT_LIBRARY_MAN "${QE_SYSTEM_CLIENT_LIBRARY_REAL}")
string(REPLACE "-" "\\-" QE_SYSTEM_CLIENT_LIBRARY_MAN "${QE_SYSTEM_CLIENT_LIBRARY_MAN}")

set(qe_packaging_dir ${PROJECT_BINARY_DIR}/packaging)
set(QE_METAINFO_FILE ${qe_packaging_dir}/${QE_APPSTREAM_ID}.metainfo.xml)
configure_file(packaging/quebra-encerrante.metainfo.xml.in ${QE_METAINFO_FILE} @ONLY)
configure_file(packaging/quebra-encerrante.1.in ${qe_packaging_dir}/quebra-encerrante.1 @ONLY)
# The batch program's page, in English and in Brazilian Portuguese.
configure_file(packaging/quebra-encerrante-lote.1.in ${qe_packaging_dir}/quebra-encerrante-lote.1 @ONLY)
file(MAKE_DIRECTORY ${qe_packaging_dir}/pt_BR)
configure_file(packaging/quebra-encerrante-lote.pt_BR.1.in ${qe_packaging_dir}/pt_BR/quebra-encerrante-lote.1 @ONLY)
configure_file(packaging/changelog.in ${qe_packaging_dir}/changelog @ONLY)
configure_file(packaging/copyright.in ${qe_packaging_dir}/copyright @ONLY)
configure_file(docs/operator.md ${qe_packaging_dir}/operator.md COPYONLY)
# The Portuguese manual page and guide, beside the English ones.
configure_file(packaging/quebra-encerrante.pt_BR.1.in ${qe_packaging_dir}/pt_BR/quebra-encerrante.1 @ONLY)
configure_file(docs/operator.pt_BR.md ${qe_packaging_dir}/operator.pt_BR.md COPYONLY)

# Debian keeps manual pages and changelogs gzipped, without a name or a time
# stamp in the header (gzip -n), so that equal sources give equal packages.
set(qe_gzipped)
foreach(file quebra-encerrante.1 pt_BR/quebra-encerrante.1 quebra-encerrante-lote.1 pt_BR/quebra-encerrante-lote.1
             changelog operator.md operator.pt_BR.md)
  add_custom_command(OUTPUT ${qe_packaging_dir}/${file}.gz
    COMMAND gzip -9 -n -c ${file} > ${file}.gz
    DEPENDS ${qe_packaging_dir}/${file}
    WORKING_DIRECTORY ${qe_packaging_dir}
    VERBATIM)
  list(APPEND qe_gzipped ${qe_packaging_dir}/${file}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${qe_gzipped})

install(FILES ${QE_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${qe_packaging_dir}/quebra-encerrante.1.gz ${qe_packaging_dir}/quebra-encerrante-lote.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${qe_packaging_dir}/pt_BR/quebra-encerrante.1.gz ${qe_packaging_dir}/pt_BR/quebra-encerrante-lote.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/pt_BR/man1)
install(FILES ${qe_packaging_dir}/changelog.gz ${qe_packaging_dir}/copyright ${qe_packaging_dir}/operator.md.gz
              ${qe_packaging_dir}/operator.pt_BR.md.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quebra-encerrante)

# Scheduling the batch program, ready to copy: a systemd service and timer
# for the previous month's audit, the same as a cron.d line, and a station
# list to start from.
install(FILES packaging/examples/quebra-encerrante-lote.service packaging/examples/quebra-encerrante-lote.timer
              packaging/examples/quebra-encerrante-lote.cron packaging/examples/postos.ini
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quebra-encerrante/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quebra-encerrante)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find totalizer gaps in a fuel station database")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop tool that audits a fuel station's MySQL or MariaDB database for\n"
    "lost fuelings: it lists every gap between the totalizer readings of\n"
    "consecutive sales of a nozzle in a period and, on request, writes the\n"
    "missing sale (type ABS) and its item in one transaction, rounded by the\n"
    "ABNT NBR 5891 rule.\n"
    "A second program, quebra-encerrante-lote, lists the gaps of many stations\n"
    "into CSV and PDF files for scheduled runs, and never writes to a database.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QE_PROJECT_URL}")
# The linked libraries come from dpkg-shlibdeps; the client library is
# loaded at run time, and so are Qt's own texts in the user's language (its
# buttons, file dialogs and error texts), so nothing computes them; the
# window's typeface (Tahoma) comes with Wine's fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libmariadb3, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

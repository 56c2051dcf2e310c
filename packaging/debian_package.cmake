# CPack's Debian generator: one package, stallminder_VERSION_ARCH.deb, from
# the install rules above. Libraries come from Debian (dependencies computed
# from the binaries); what the programs start or need at run time is named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stallminder)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Stallminder developers")
set(CPACK_PACKAGE_CONTACT ${SM_PACKAGE_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SM_WEB_ADDRESS})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's SVG plugins draw the icons (loaded by name, not linked); fonts for
# charts drawn without a display; xdg-open for opening logs and files; nmcli
# for the dial-up connection.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "network-manager")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "reports and charts of what a livestock farm's controllers log
Stallminder is for people who look after livestock buildings: farmers,
advisers and suppliers. It reads what the climate and production controllers
of a farm log for each house or room, derives daily figures with a small
expression language, and shows each house as a report table (the last days,
the current batch and stored batches, coloured against target data) and as
stacked chart panes over a date range. It prints and copies charts, exports
CSV and downloads new data files from a server over HTTP.
.
smtool, its command-line companion, reads and writes the same settings and
site folders: reports, charts and downloads without a display.")
include(CPack)

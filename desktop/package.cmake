# The Debian binary package of both programs: `cpack -G DEB` in a build tree (scripts/package.sh
# makes one for the purpose) gives kpviewer_VERSION_amd64.deb with everything `cmake --install`
# installs under /usr. Its Depends are worked out from the programs' shared libraries by
# dpkg-shlibdeps, plus what they load at run time that no library names.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kpviewer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "kpviewer developers <kpviewer@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, named by no library: the SQLite driver of Qt SQL (the local history), the
# system's certificate store (the HTTPS downloads verify against it), and the X cursor library
# that Qt's X11 platform plugin opens for the pointer's shapes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, ca-certificates, libxcursor1")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "geomagnetic activity viewer (NOAA's planetary K-index)
kpviewer downloads the daily geomagnetic data report of NOAA's Space Weather
Prediction Center and plots the planetary K-index of the last 30 days beside
the reference lines Normal and Critical, with NOAA's three-day forecast, a
summary of the storm level, desktop alerts and a local history back to 1932.
It also runs without a window, for status bars, scripts and cron.
.
cursorbench is a test bench for the chart's cursor readout.")
include(CPack)

# `make package` on Linux: the demo as a Debian package, brisk-demo_<version>_<arch>.deb, holding what
# the `demo` component installs (the program, its launcher entry, icon and AppStream metadata) under /usr.
# The toolkit's headers and libraries are for developers and stay out of it.
set(BRISK_PACKAGE_MAINTAINER "Brisk maintainers <maintainers@brisk.dev>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brisk-demo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${BRISK_PACKAGE_MAINTAINER})
# The same words as the summary of the AppStream metadata, which software centres show.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Count how often you press a button")
set(CPACK_PACKAGE_DESCRIPTION
    "A counter in one window, built on the Brisk toolkit: Material Design 3 colours from a single seed,\
 the Material type scale, on Wayland or X11.")
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};demo;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The shared libraries the program loads come from dpkg-shlibdeps; the fonts it draws its text and icons
# with are found through fontconfig, which no library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-roboto, fonts-material-design-icons-iconfont")
# cpack installs through the `preinstall` target, which would otherwise walk the whole build first: the
# package target and `make package` build before they package, and `cmake --install` never builds.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)

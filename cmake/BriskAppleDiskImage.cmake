# `make package` on macOS: the demo as a disk image, Brisk-Demo-<version>-macOS-<arch>.dmg, holding the
# bundle that the `demo` component installs (with its libraries, signed) and a link to Applications to
# drag it onto.
set(CPACK_GENERATOR DragNDrop)
set(CPACK_PACKAGE_NAME "Brisk Demo")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "Brisk-Demo-${PROJECT_VERSION}-macOS-${CMAKE_OSX_ARCHITECTURES}")
set(CPACK_DMG_VOLUME_NAME "Brisk Demo")
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};demo;/")
include(CPack)

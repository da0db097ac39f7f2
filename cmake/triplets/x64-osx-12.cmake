# The libraries of the macOS build: x86-64, for macOS 12 and later, as shared libraries that the bundle
# carries in Contents/Frameworks. Release builds only: the project's debug builds link them as well, and
# building each library once halves the first set-up.
set(VCPKG_TARGET_ARCHITECTURE x64)
set(VCPKG_OSX_ARCHITECTURES x86_64)
set(VCPKG_CMAKE_SYSTEM_NAME Darwin)
set(VCPKG_OSX_DEPLOYMENT_TARGET 12.0)
set(VCPKG_CRT_LINKAGE dynamic)
set(VCPKG_LIBRARY_LINKAGE dynamic)
set(VCPKG_BUILD_TYPE release)

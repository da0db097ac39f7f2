# As x64-osx-12.cmake, for a native Apple-silicon build (CMAKE_OSX_ARCHITECTURES=arm64). Written out in
# full: vcpkg hashes a triplet file's own text to tell whether its cached libraries still fit.
set(VCPKG_TARGET_ARCHITECTURE arm64)
set(VCPKG_OSX_ARCHITECTURES arm64)
set(VCPKG_CMAKE_SYSTEM_NAME Darwin)
set(VCPKG_OSX_DEPLOYMENT_TARGET 12.0)
set(VCPKG_CRT_LINKAGE dynamic)
set(VCPKG_LIBRARY_LINKAGE dynamic)
set(VCPKG_BUILD_TYPE release)

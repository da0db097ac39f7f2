# What a macOS build is for, and where its libraries are. CMake reads these before project(), so this
# file is included first; elsewhere they are ignored.
#
# The application runs on macOS 12 or later, built for x86-64 (under Rosetta 2 on Apple silicon), or for
# arm64 when the environment says BRISK_MACOS_ARCH=arm64. scripts/setup builds the libraries for that
# architecture with vcpkg (vcpkg.json, cmake/triplets) into build-vcpkg/installed/<triplet>; the build
# finds them, and pkg-config's modules, there and nowhere else.
set(CMAKE_OSX_DEPLOYMENT_TARGET 12.0 CACHE STRING "The oldest macOS the build runs on")
if(NOT CMAKE_OSX_ARCHITECTURES)
  if("$ENV{BRISK_MACOS_ARCH}" STREQUAL "arm64")
    set(CMAKE_OSX_ARCHITECTURES arm64)
  else()
    set(CMAKE_OSX_ARCHITECTURES x86_64)
  endif()
endif()

if(CMAKE_HOST_SYSTEM_NAME STREQUAL "Darwin")
  if(CMAKE_OSX_ARCHITECTURES STREQUAL "x86_64")
    set(BRISK_VCPKG_TRIPLET x64-osx-12)
  elseif(CMAKE_OSX_ARCHITECTURES STREQUAL "arm64")
    set(BRISK_VCPKG_TRIPLET arm64-osx-12)
  else()
    message(FATAL_ERROR "CMAKE_OSX_ARCHITECTURES is ${CMAKE_OSX_ARCHITECTURES}: the libraries are built for "
                        "one architecture, x86_64 or arm64 (BRISK_MACOS_ARCH=arm64)")
  endif()
  set(BRISK_APPLE_LIBRARIES ${CMAKE_CURRENT_LIST_DIR}/../build-vcpkg/installed/${BRISK_VCPKG_TRIPLET})
  cmake_path(NORMAL_PATH BRISK_APPLE_LIBRARIES)
  # vcpkg's pkgconf is built for the Mac that builds (the host triplet), whatever the target.
  file(GLOB pkgconf ${BRISK_APPLE_LIBRARIES}/../*/tools/pkgconf/pkgconf)
  if(NOT EXISTS ${BRISK_APPLE_LIBRARIES}/lib OR NOT pkgconf)
    message(FATAL_ERROR "The libraries for ${BRISK_VCPKG_TRIPLET} are missing: run scripts/setup "
                        "(with BRISK_MACOS_ARCH=${CMAKE_OSX_ARCHITECTURES})")
  endif()
  list(GET pkgconf 0 pkgconf)
  list(PREPEND CMAKE_PREFIX_PATH ${BRISK_APPLE_LIBRARIES})
  set(PKG_CONFIG_EXECUTABLE ${pkgconf} CACHE FILEPATH "vcpkg's pkg-config")
  set(ENV{PKG_CONFIG_LIBDIR} "${BRISK_APPLE_LIBRARIES}/lib/pkgconfig:${BRISK_APPLE_LIBRARIES}/share/pkgconfig")
endif()

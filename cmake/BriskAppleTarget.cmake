# What a macOS build is for: macOS 12 or later on x86-64, or a universal x86-64 and arm64 binary when
# BRISK_UNIVERSAL is on (every library it links must then be universal too; Homebrew's are not). CMake
# reads these before project(), so this file is included first; elsewhere they are ignored.
set(CMAKE_OSX_DEPLOYMENT_TARGET 12.0 CACHE STRING "The oldest macOS the build runs on")
option(BRISK_UNIVERSAL "On macOS, build one binary for x86_64 and arm64" OFF)
if(BRISK_UNIVERSAL)
  set(CMAKE_OSX_ARCHITECTURES "x86_64;arm64")
elseif(NOT CMAKE_OSX_ARCHITECTURES)
  set(CMAKE_OSX_ARCHITECTURES x86_64)
endif()

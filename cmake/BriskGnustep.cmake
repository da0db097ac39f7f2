# The Linux check of the Apple sources: Objective-C++ compiled with clang++ against GNUstep's Foundation
# and AppKit, which stand in for Apple's frameworks (Debian: clang, libgnustep-base-dev,
# libgnustep-gui-dev). Include it before enabling OBJCXX in the directory that uses it.
#
# brisk_gnustep_target(TARGET) gives TARGET GNUstep's headers, flags and libraries, the project's
# warnings, and the header that declares the few macOS 11 and 12 APIs GNUstep lacks.

if(NOT CMAKE_OBJCXX_COMPILER)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(CMAKE_OBJCXX_COMPILER ${CMAKE_CXX_COMPILER})
  else()
    find_program(BRISK_CLANGXX NAMES clang++ clang++-19 clang++-16 clang++-14)
    if(NOT BRISK_CLANGXX)
      message(FATAL_ERROR "The Apple sources' Linux check needs clang++ (Debian: clang); "
                          "or configure with -DBRISK_CHECK_APPLE_SOURCES=OFF")
    endif()
    set(CMAKE_OBJCXX_COMPILER ${BRISK_CLANGXX})
  endif()
endif()
if(CMAKE_CXX_COMPILER_LAUNCHER AND NOT CMAKE_OBJCXX_COMPILER_LAUNCHER)
  set(CMAKE_OBJCXX_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

find_program(BRISK_GNUSTEP_CONFIG gnustep-config)
if(NOT BRISK_GNUSTEP_CONFIG)
  message(FATAL_ERROR "The Apple sources' Linux check needs GNUstep (Debian: libgnustep-base-dev "
                      "libgnustep-gui-dev); or configure with -DBRISK_CHECK_APPLE_SOURCES=OFF")
endif()
execute_process(COMMAND ${BRISK_GNUSTEP_CONFIG} --objc-flags OUTPUT_VARIABLE gnustepFlags
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${BRISK_GNUSTEP_CONFIG} --gui-libs OUTPUT_VARIABLE gnustepLibraries
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# Debian's GNUstep runs on GCC's Objective-C runtime, whose headers sit in GCC's own include folder.
execute_process(COMMAND gcc -print-file-name=include OUTPUT_VARIABLE gccIncludes
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# Keep GNUstep's definitions, code-generation switches and header folders; leave out its warning,
# optimisation and dependency-file flags, which the build sets for itself.
separate_arguments(gnustepFlags UNIX_COMMAND "${gnustepFlags}")
set(BRISK_GNUSTEP_DEFINITIONS "")
set(BRISK_GNUSTEP_OPTIONS -fobjc-runtime=gcc)
set(BRISK_GNUSTEP_INCLUDES ${gccIncludes})
foreach(flag IN LISTS gnustepFlags)
  if(flag MATCHES "^-D(.+)$")
    list(APPEND BRISK_GNUSTEP_DEFINITIONS ${CMAKE_MATCH_1})
  elseif(flag MATCHES "^-I(/.+)$")
    if(IS_DIRECTORY ${CMAKE_MATCH_1})
      list(APPEND BRISK_GNUSTEP_INCLUDES ${CMAKE_MATCH_1})
    endif()
  elseif(flag MATCHES "^-f(objc|exceptions|constant-string-class)")
    list(APPEND BRISK_GNUSTEP_OPTIONS ${flag})
  endif()
endforeach()
separate_arguments(gnustepLibraries UNIX_COMMAND "${gnustepLibraries}")
set(BRISK_GNUSTEP_LIBRARIES "")
foreach(flag IN LISTS gnustepLibraries)
  if(flag MATCHES "^-[lL]")
    list(APPEND BRISK_GNUSTEP_LIBRARIES ${flag})
  endif()
endforeach()

set(BRISK_GNUSTEP_STAND_INS ${PROJECT_SOURCE_DIR}/tests/apple/gnustep)

function(brisk_gnustep_target target)
  target_compile_definitions(${target} PRIVATE $<$<COMPILE_LANGUAGE:OBJCXX>:${BRISK_GNUSTEP_DEFINITIONS}>)
  target_include_directories(${target} SYSTEM PRIVATE ${BRISK_GNUSTEP_INCLUDES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${BRISK_GNUSTEP_STAND_INS})
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:OBJCXX>:${BRISK_GNUSTEP_OPTIONS} -include UniformTypeIdentifiers/UniformTypeIdentifiers.h
                                 -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion
                                 -Wno-missing-field-initializers>)
  if(BRISK_WERROR)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:OBJCXX>:-Werror>)
  endif()
  target_link_libraries(${target} PRIVATE ${BRISK_GNUSTEP_LIBRARIES})
endfunction()

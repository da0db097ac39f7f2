# One place for the flags every target shares, so a library, a tool and a test build alike.
include(${CMAKE_CURRENT_LIST_DIR}/BriskInstall.cmake)

function(brisk_set_warnings target)
  # Options structs are filled with designated initializers that leave defaults out on purpose.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -Wno-missing-field-initializers)
  # Views have no virtual destructor so that they can be constant expressions, and a Child destroys a
  # temporary view as the type it made it as; clang cannot see that through make_shared.
  target_compile_options(${target} PRIVATE
                         $<$<CXX_COMPILER_ID:Clang,AppleClang>:-Wno-delete-non-abstract-non-virtual-dtor>)
  if(BRISK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(BRISK_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# brisk_add_library(NAME [UNSHIPPED] SOURCES...) creates brisk_NAME with the alias brisk::NAME: a static
# library, or a header-only one when no sources are given. Headers are included from the repository root
# (#include "core/view.h"), and from include/brisk once installed. Outside the project's own folders
# (BRISK_UNSHIPPED_FOLDERS) the library and its folder's headers are installed and exported, unless it is
# UNSHIPPED: built on this platform for the tests alone, when it and the headers of its sources' folders
# stay out of the install.
function(brisk_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "UNSHIPPED" "" "")
  set(sources ${arg_UNPARSED_ARGUMENTS})
  if(sources)
    add_library(brisk_${name} STATIC ${sources})
    brisk_set_warnings(brisk_${name})
    set(scope PUBLIC)
  else()
    add_library(brisk_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  add_library(brisk::${name} ALIAS brisk_${name})
  target_include_directories(brisk_${name} ${scope} $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                                    $<INSTALL_INTERFACE:${BRISK_INSTALL_INCLUDEDIR}>)
  target_compile_features(brisk_${name} ${scope} cxx_std_20)
  if(arg_UNSHIPPED)
    brisk_keep_headers_unshipped(${sources})
  else()
    brisk_ship_library(brisk_${name})
  endif()
endfunction()

function(brisk_add_executable name)
  add_executable(${name} ${ARGN})
  brisk_set_warnings(${name})
endfunction()

# brisk_add_test(NAME SOURCES... LIBS libs... [PROPERTIES name value...]) builds a GoogleTest binary and
# registers its cases, with PROPERTIES set on each (such as a fixture they require).
function(brisk_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  brisk_set_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE BRISK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             BRISK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ${ARG_PROPERTIES})
endfunction()

function(brisk_add_benchmark name)
  add_executable(${name} ${ARGN})
  brisk_set_warnings(${name})
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, so a new layer's tests, benchmarks or tool
# join the build by existing.
function(brisk_add_subdirectories)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entry IN LISTS entries)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()

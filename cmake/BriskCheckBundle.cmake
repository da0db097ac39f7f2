# Checks that an application bundle runs on a Mac that has nothing but the system and the bundle: every
# Mach-O file in it loads libraries only from the bundle and the system and looks for them only inside the
# bundle, none needs a macOS newer than MINIMUM_SYSTEM, and the bundle's signature holds. Reports every
# fault it finds, then fails.
#
#   cmake -DBUNDLE=<Name.app> [-DMINIMUM_SYSTEM=12.0] [-DOTOOL=<tool>] [-DCODESIGN=<tool>]
#         -P BriskCheckBundle.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/BriskMachO.cmake)

if(NOT DEFINED MINIMUM_SYSTEM)
  set(MINIMUM_SYSTEM 12.0)
endif()

set(faults "")
file(GLOB_RECURSE files LIST_DIRECTORIES false "${BUNDLE}/Contents/MacOS/*" "${BUNDLE}/Contents/Frameworks/*")
foreach(file IN LISTS files)
  file(RELATIVE_PATH shown "${BUNDLE}" "${file}")
  get_filename_component(folder "${file}" DIRECTORY)

  brisk_macho_loaded_names("${file}" loaded)
  foreach(name IN LISTS loaded)
    if(name MATCHES "^(/usr/lib/|/System/)")
      continue()
    endif()
    string(REGEX REPLACE "^@rpath/" "${BUNDLE}/Contents/Frameworks/" path "${name}")
    string(REGEX REPLACE "^@executable_path/" "${BUNDLE}/Contents/MacOS/" path "${path}")
    string(REGEX REPLACE "^@loader_path/" "${folder}/" path "${path}")
    if(path STREQUAL name OR NOT EXISTS "${path}")
      list(APPEND faults "${shown} loads ${name}, which is neither in the bundle nor the system's")
    endif()
  endforeach()

  brisk_macho_run_paths("${file}" runPaths)
  foreach(path IN LISTS runPaths)
    if(NOT path MATCHES "^@(executable|loader)_path(/|$)")
      list(APPEND faults "${shown} looks for libraries in ${path}, outside the bundle")
    endif()
  endforeach()
  if(shown MATCHES "^Contents/MacOS/" AND loaded MATCHES "(^|;)@rpath/"
     AND NOT "@executable_path/../Frameworks" IN_LIST runPaths)
    list(APPEND faults "${shown} loads libraries by @rpath but does not look in Contents/Frameworks")
  endif()

  brisk_macho_minimum_systems("${file}" systems)
  if(NOT systems)
    list(APPEND faults "${shown} does not say which macOS it needs")
  endif()
  foreach(system IN LISTS systems)
    if(system VERSION_GREATER MINIMUM_SYSTEM)
      list(APPEND faults "${shown} needs macOS ${system}, newer than ${MINIMUM_SYSTEM}")
    endif()
  endforeach()
endforeach()

execute_process(COMMAND ${CODESIGN} --verify --deep --strict "${BUNDLE}" RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  string(STRIP "${output}" output)
  string(REPLACE ";" "," output "${output}")
  list(APPEND faults "its signature does not hold: ${output}")
endif()

if(faults)
  list(JOIN faults "\n  " shownFaults)
  message(FATAL_ERROR "${BUNDLE}:\n  ${shownFaults}")
endif()
list(LENGTH files count)
message(STATUS "${BUNDLE}: ${count} Mach-O files, all loading from the bundle and the system, for macOS "
               "${MINIMUM_SYSTEM}; signature holds")

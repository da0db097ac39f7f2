# Makes an application bundle self-contained: copies every library its program loads, other than the
# system's, into Contents/Frameworks, names each by @rpath, points the program's run paths at that folder
# alone, and signs the whole bundle ad hoc (changing a Mach-O file's load commands breaks its signature).
#
#   cmake -DBUNDLE=<Name.app> [-DLIBRARY_DIRS=<dirs>] [-DSYSTEM_PREFIXES=<prefixes>]
#         [-DOTOOL=<tool>] [-DINSTALL_NAME_TOOL=<tool>] [-DCODESIGN=<tool>] -P BriskFixupBundle.cmake
#
# LIBRARY_DIRS: absolute folders where to find the libraries the program names by @rpath, besides its own
# run paths.
# SYSTEM_PREFIXES: where the system's libraries live, which stay where they are (/usr/lib/ and /System/).
# The tools are Apple's unless a test passes stand-ins.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/BriskMachO.cmake)

if(NOT DEFINED SYSTEM_PREFIXES)
  set(SYSTEM_PREFIXES /usr/lib/ /System/)
endif()
set(systemPatterns "")
foreach(prefix IN LISTS SYSTEM_PREFIXES)
  list(APPEND systemPatterns "^${prefix}")
endforeach()

file(GLOB programs LIST_DIRECTORIES false "${BUNDLE}/Contents/MacOS/*")
# The scan finds a library named @rpath/<name> only through the run paths of the files that load it, as
# the loader does (it has no search folders for Mach-O files), and installing drops the build tree's run
# paths. So the programs look in LIBRARY_DIRS while they are scanned; below, every run path outside the
# bundle goes again.
foreach(program IN LISTS programs)
  brisk_macho_run_paths("${program}" runPaths)
  set(arguments "")
  foreach(folder IN LISTS LIBRARY_DIRS)
    if(NOT folder IN_LIST runPaths)
      list(APPEND arguments -add_rpath "${folder}")
    endif()
  endforeach()
  if(arguments)
    execute_process(COMMAND ${INSTALL_NAME_TOOL} ${arguments} "${program}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${programs}
  RESOLVED_DEPENDENCIES_VAR libraries
  UNRESOLVED_DEPENDENCIES_VAR unresolved
  CONFLICTING_DEPENDENCIES_PREFIX conflicting
  PRE_EXCLUDE_REGEXES ${systemPatterns}
  POST_EXCLUDE_REGEXES ${systemPatterns})
if(unresolved)
  list(JOIN unresolved "\n  " names)
  message(FATAL_ERROR "${BUNDLE}: cannot find what it loads; add the folders that hold it to LIBRARY_DIRS:\n"
                      "  ${names}")
endif()
if(conflicting_FILENAMES)
  list(JOIN conflicting_FILENAMES ", " names)
  message(FATAL_ERROR "${BUNDLE}: two different libraries go by ${names}")
endif()

set(frameworks "${BUNDLE}/Contents/Frameworks")
file(MAKE_DIRECTORY "${frameworks}")
set(bundled "")
set(copies "")
foreach(library IN LISTS libraries)
  get_filename_component(name "${library}" NAME)
  # The file itself, never a link to it, and writable, so that its names can be changed.
  file(COPY_FILE "${library}" "${frameworks}/${name}")
  file(CHMOD "${frameworks}/${name}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND bundled "${name}")
  list(APPEND copies "${frameworks}/${name}")
endforeach()

foreach(file IN LISTS programs copies)
  set(arguments "")
  if(file IN_LIST copies)
    get_filename_component(name "${file}" NAME)
    list(APPEND arguments -id "@rpath/${name}")
  endif()
  brisk_macho_loaded_names("${file}" loaded)
  foreach(loadedName IN LISTS loaded)
    get_filename_component(name "${loadedName}" NAME)
    if(name IN_LIST bundled AND NOT loadedName STREQUAL "@rpath/${name}")
      list(APPEND arguments -change "${loadedName}" "@rpath/${name}")
    endif()
  endforeach()
  # Nothing in the bundle looks for libraries outside it; the program looks in its Frameworks folder.
  brisk_macho_run_paths("${file}" runPaths)
  foreach(path IN LISTS runPaths)
    if(NOT path MATCHES "^@")
      list(APPEND arguments -delete_rpath "${path}")
    endif()
  endforeach()
  if(file IN_LIST programs)
    if(NOT "@executable_path/../Frameworks" IN_LIST runPaths)
      list(APPEND arguments -add_rpath "@executable_path/../Frameworks")
    endif()
  endif()
  if(arguments)
    execute_process(COMMAND ${INSTALL_NAME_TOOL} ${arguments} "${file}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

execute_process(COMMAND ${CODESIGN} --force --deep --sign - "${BUNDLE}" COMMAND_ERROR_IS_FATAL ANY)
list(LENGTH bundled count)
message(STATUS "${BUNDLE}: ${count} libraries copied into Contents/Frameworks; signed ad hoc")

# What the scripts that fix up and check the application bundle share: Apple's tools, which OTOOL,
# INSTALL_NAME_TOOL and CODESIGN name unless a test passes stand-ins, and reading Mach-O files through
# otool.

foreach(tool IN ITEMS OTOOL INSTALL_NAME_TOOL CODESIGN)
  if(NOT DEFINED ${tool})
    string(TOLOWER ${tool} ${tool})
  endif()
endforeach()

if(NOT IS_DIRECTORY "${BUNDLE}/Contents/MacOS")
  message(FATAL_ERROR "${BUNDLE} is not an application bundle")
endif()

# The lines of `otool <option> <file>`.
function(brisk_otool_lines option file result)
  execute_process(COMMAND ${OTOOL} ${option} "${file}" OUTPUT_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${file} is not a Mach-O file that otool can read")
  endif()
  string(REPLACE "\n" ";" lines "${output}")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

# The names by which `file` loads libraries (and a library's own name first), from otool -L: the file's
# path and a colon, then one indented line per name, "<name> (compatibility version ...)".
function(brisk_macho_loaded_names file result)
  brisk_otool_lines(-L "${file}" lines)
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]+([^ \t].*[^ \t]) \\(compatibility version")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${result} "${names}" PARENT_SCOPE)
endfunction()

# Values of one field of one kind of load command, from otool -l, which prints each command as
# "cmd <kind>" followed by indented "<field> <value>" lines. The value ends before a " (": a run path
# reads "path <path> (offset 12)".
function(brisk_macho_load_command_fields file kind field result)
  brisk_otool_lines(-l "${file}" lines)
  set(values "")
  set(inKind FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*cmd ([A-Z_0-9]+)$")
      string(COMPARE EQUAL "${CMAKE_MATCH_1}" "${kind}" inKind)
    elseif(inKind AND line MATCHES "^[ \t]*${field} (.+)$")
      string(REGEX REPLACE " \\(offset [0-9]+\\)$" "" value "${CMAKE_MATCH_1}")
      list(APPEND values "${value}")
    endif()
  endforeach()
  set(${result} "${values}" PARENT_SCOPE)
endfunction()

# The run paths (LC_RPATH) where `file` looks for @rpath names.
function(brisk_macho_run_paths file result)
  brisk_macho_load_command_fields("${file}" LC_RPATH path paths)
  set(${result} "${paths}" PARENT_SCOPE)
endfunction()

# The oldest macOS versions `file` says it runs on: LC_BUILD_VERSION's minos, or the version of the older
# LC_VERSION_MIN_MACOSX; one per architecture.
function(brisk_macho_minimum_systems file result)
  brisk_macho_load_command_fields("${file}" LC_BUILD_VERSION minos current)
  brisk_macho_load_command_fields("${file}" LC_VERSION_MIN_MACOSX version older)
  set(${result} ${current} ${older} PARENT_SCOPE)
endfunction()

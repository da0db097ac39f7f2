# What `cmake --install` ships of the toolkit: every library the layers add, exported as Brisk::<name>,
# and the public headers of their folders. cmake/BriskPackage.cmake installs the headers and writes the
# package configuration around them once all libraries exist.
include(GNUInstallDirs)

# Folders whose libraries serve this project alone: the application, its tests, benchmarks, tools and
# examples. A library anywhere else is part of the toolkit.
set(BRISK_UNSHIPPED_FOLDERS app bench examples testing tests tools)

# Headers install under include/brisk/, keeping their folders, so that a consumer includes them as this
# project does ("core/view.h") while the layers' plain names (core/, render/) stay out of the system's
# include folder.
set(BRISK_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/brisk)

# brisk_export_library(TARGET) installs TARGET's archive and exports it as Brisk::<name without brisk_>.
# Libraries that brisk_add_library makes are exported by it; one made otherwise that a shipped library
# links (even privately: a static library's dependencies are linked by its consumer) calls this itself.
function(brisk_export_library target)
  string(REGEX REPLACE "^brisk_" "" exportName ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${exportName})
  install(TARGETS ${target} EXPORT BriskTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  set_property(GLOBAL APPEND PROPERTY BRISK_EXPORTED_TARGETS ${target})
endfunction()

# The layer folder (the first folder under the source root) of the CMakeLists.txt being read, or "" at the
# root.
function(brisk_current_layer out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX MATCH "^[^/]*" layer "${folder}")
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# Ships a library that brisk_add_library made, unless its folder serves this project alone; its layer's
# headers go with it (brisk_install_layer_headers).
function(brisk_ship_library target)
  brisk_current_layer(layer)
  if(layer STREQUAL "" OR layer IN_LIST BRISK_UNSHIPPED_FOLDERS)
    return()
  endif()
  brisk_export_library(${target})
  set_property(GLOBAL APPEND PROPERTY BRISK_HEADER_LAYERS ${layer})
endfunction()

# Keeps the headers in the folders of `sources` (paths relative to the current folder) out of the install:
# they belong to a library that is not shipped. The folders must be the library's own, not its layer's.
function(brisk_keep_headers_unshipped)
  brisk_current_layer(layer)
  foreach(source IN LISTS ARGN)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR}/${source} DIRECTORY)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    if(folder STREQUAL layer)
      message(FATAL_ERROR "${source}: an unshipped library keeps its sources in a folder of its own, so that "
                          "the headers of the rest of ${layer}/ can ship")
    endif()
    set_property(GLOBAL APPEND PROPERTY BRISK_UNSHIPPED_HEADER_FOLDERS ${folder})
  endforeach()
endfunction()

# Installs the public headers of every layer that ships a library, once all libraries exist: every *.h
# below the layer's folder but private headers (*_p.h), test, benchmark and tool folders, and the folders
# of libraries that are not shipped.
function(brisk_install_layer_headers)
  get_property(layers GLOBAL PROPERTY BRISK_HEADER_LAYERS)
  get_property(unshipped GLOBAL PROPERTY BRISK_UNSHIPPED_HEADER_FOLDERS)
  list(REMOVE_DUPLICATES layers)
  foreach(layer IN LISTS layers)
    file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${layer}/*.h)
    list(FILTER headers EXCLUDE REGEX "_p\\.h$")
    list(FILTER headers EXCLUDE REGEX "/(tests|bench|tools)/")
    foreach(header IN LISTS headers)
      get_filename_component(folder ${header} DIRECTORY)
      set(shipped TRUE)
      foreach(unshippedFolder IN LISTS unshipped)
        string(FIND "${header}" "${unshippedFolder}/" at)
        if(at EQUAL 0)
          set(shipped FALSE)
        endif()
      endforeach()
      if(shipped)
        install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${BRISK_INSTALL_INCLUDEDIR}/${folder}
                COMPONENT development)
      endif()
    endforeach()
  endforeach()
endfunction()

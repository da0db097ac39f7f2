# What `cmake --install` ships of the toolkit: every library the layers add, exported as Brisk::<name>,
# and the public headers of their folders. cmake/BriskPackage.cmake writes the package configuration
# around them once all libraries exist.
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

# Installs the public headers of `layer`, once however many libraries it holds: every *.h below it but
# private headers (*_p.h) and test, benchmark and tool folders.
function(brisk_install_layer_headers layer)
  get_property(installed GLOBAL PROPERTY BRISK_HEADER_LAYERS)
  if(layer IN_LIST installed)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY BRISK_HEADER_LAYERS ${layer})
  file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${layer}/*.h)
  list(FILTER headers EXCLUDE REGEX "_p\\.h$")
  list(FILTER headers EXCLUDE REGEX "/(tests|bench|tools)/")
  foreach(header IN LISTS headers)
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${BRISK_INSTALL_INCLUDEDIR}/${folder}
            COMPONENT development)
  endforeach()
endfunction()

# Ships a library that brisk_add_library made, unless its folder serves this project alone.
function(brisk_ship_library target)
  brisk_current_layer(layer)
  if(layer STREQUAL "" OR layer IN_LIST BRISK_UNSHIPPED_FOLDERS)
    return()
  endif()
  brisk_export_library(${target})
  brisk_install_layer_headers(${layer})
endfunction()

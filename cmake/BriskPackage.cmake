# The toolkit as a CMake package and a pkg-config module. Read once every library exists: the
# dependencies the package must find are taken from the link interfaces of the libraries it exports, so a
# library or a system dependency added later ships without an edit here.
include(CMakePackageConfigHelpers)

brisk_install_layer_headers()

# What a program on the toolkit links: main() from host_main (with the platform's window hosts and the
# plug-ins behind it), and Material with everything under it. Installed as Brisk::Brisk.
add_library(brisk_program INTERFACE)
add_library(brisk::program ALIAS brisk_program)
target_link_libraries(brisk_program INTERFACE brisk::host_main brisk::material)
brisk_export_library(brisk_program)
set_target_properties(brisk_program PROPERTIES EXPORT_NAME Brisk)

# The generator behind brisk_plugin_registrant(), under the one name the function uses both here and in
# a consumer's build, with the folder it checks the manifest's plug-ins against.
add_executable(Brisk::registrant_generator ALIAS brisk-registrant-generator)
set_target_properties(brisk-registrant-generator PROPERTIES EXPORT_NAME registrant_generator
                                                            BRISK_PLUGIN_PACKAGES ${PROJECT_SOURCE_DIR}/plugins)
install(TARGETS brisk-registrant-generator EXPORT BriskTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/brisk COMPONENT development)

# Walks the link interfaces from `item` depth first, appending to the global property <store>_ORDER every
# library after all it links: the reverse of that order is a static link line. Names that are no target
# here (another package's imported targets, such as PkgConfig::CAIRO, live in the folder that found them)
# are recorded as they are; linker flags (-framework AppKit) go to <store>_FLAGS.
function(brisk_visit_links store item)
  if(TARGET ${item})
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
  endif()
  get_property(visited GLOBAL PROPERTY ${store}_VISITED)
  if(item IN_LIST visited)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY ${store}_VISITED ${item})
  if(TARGET ${item})
    get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" flag "${link}")
      if(flag MATCHES "^-")
        set_property(GLOBAL APPEND PROPERTY ${store}_FLAGS "${flag}")
        continue()
      endif()
      # Target names are found inside generator expressions too ($<LINK_ONLY:brisk_glib>).
      string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)?" names "${link}")
      foreach(name IN LISTS names)
        if(TARGET ${name} OR name MATCHES "::")
          brisk_visit_links(${store} ${name})
        endif()
      endforeach()
    endforeach()
  endif()
  set_property(GLOBAL APPEND PROPERTY ${store}_ORDER ${item})
endfunction()

# The pkg-config modules that the imported target PkgConfig::<prefix> stands for, as the project's build
# asked for them: FindPkgConfig keeps each prefix's arguments in the cache.
function(brisk_pkg_config_modules prefix out)
  set(arguments "$CACHE{__pkg_config_arguments_${prefix}}")
  list(REMOVE_ITEM arguments REQUIRED QUIET IMPORTED_TARGET GLOBAL NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH)
  if(NOT arguments)
    message(FATAL_ERROR "Brisk's package: cannot tell which pkg-config modules PkgConfig::${prefix} stands for")
  endif()
  set(${out} ${arguments} PARENT_SCOPE)
endfunction()

# How the package finds what its libraries link from outside: pkg-config modules again, as the build
# found them, and other packages by their namespace (nlohmann_json::nlohmann_json).
get_property(exported GLOBAL PROPERTY BRISK_EXPORTED_TARGETS)
foreach(target IN LISTS exported)
  brisk_visit_links(BRISK_EXPORTED_LINKS ${target})
endforeach()
get_property(exportedLinks GLOBAL PROPERTY BRISK_EXPORTED_LINKS_ORDER)
set(BRISK_CONFIG_DEPENDENCIES "")
set(pkgConfigLines "")
foreach(item IN LISTS exportedLinks)
  if(item MATCHES "^PkgConfig::(.+)$")
    brisk_pkg_config_modules(${CMAKE_MATCH_1} modules)
    list(JOIN modules " " modules)
    string(APPEND pkgConfigLines "brisk_find_pkg_config(${CMAKE_MATCH_1} ${modules})\n")
  elseif(item MATCHES "^([A-Za-z0-9_]+)::" AND NOT TARGET ${item})
    string(APPEND BRISK_CONFIG_DEPENDENCIES "find_dependency(${CMAKE_MATCH_1})\n")
  endif()
endforeach()
if(pkgConfigLines)
  string(APPEND BRISK_CONFIG_DEPENDENCIES "find_dependency(PkgConfig)\n${pkgConfigLines}")
endif()

set(configDir ${CMAKE_INSTALL_LIBDIR}/cmake/Brisk)
set(BRISK_PLUGIN_PACKAGES ${BRISK_INSTALL_INCLUDEDIR}/plugins)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/BriskConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/BriskConfig.cmake
                              INSTALL_DESTINATION ${configDir} PATH_VARS BRISK_PLUGIN_PACKAGES)
# 0.x: a minor version may break what the one before it offered.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/BriskConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(EXPORT BriskTargets NAMESPACE Brisk:: DESTINATION ${configDir} COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/package/BriskConfig.cmake ${PROJECT_BINARY_DIR}/package/BriskConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/BriskPlugins.cmake
        DESTINATION ${configDir} COMPONENT development)

# The pkg-config module: the same program as Brisk::Brisk, its archives in link order, relocatable
# through ${pcfiledir}. A registrant compiled into the program (one that brisk-registrant-generator wrote)
# takes the place of the empty one there, as with CMake. What it links of other CMake packages it
# requires by the pkg-config module each installs beside its CMake package, named here.
set(BRISK_PKG_CONFIG_MODULE_OF_nlohmann_json nlohmann_json)
brisk_visit_links(BRISK_PROGRAM_LINKS brisk_program)
get_property(programLinks GLOBAL PROPERTY BRISK_PROGRAM_LINKS_ORDER)
get_property(programFlags GLOBAL PROPERTY BRISK_PROGRAM_LINKS_FLAGS)
set(libs "")
set(requires "")
foreach(item IN LISTS programLinks)
  if(item MATCHES "^PkgConfig::(.+)$")
    brisk_pkg_config_modules(${CMAKE_MATCH_1} modules)
    list(APPEND requires ${modules})
  elseif(item MATCHES "^([A-Za-z0-9_]+)::" AND NOT TARGET ${item})
    if(NOT DEFINED BRISK_PKG_CONFIG_MODULE_OF_${CMAKE_MATCH_1})
      message(FATAL_ERROR "Brisk's pkg-config module: which module stands for the CMake package "
                          "${CMAKE_MATCH_1}? Name it in BRISK_PKG_CONFIG_MODULE_OF_${CMAKE_MATCH_1}")
    endif()
    list(APPEND requires ${BRISK_PKG_CONFIG_MODULE_OF_${CMAKE_MATCH_1}})
  elseif(TARGET ${item})
    get_target_property(type ${item} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(PREPEND libs "-l${item}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES requires)
list(REMOVE_DUPLICATES programFlags)
list(APPEND libs ${programFlags})
list(JOIN libs " " BRISK_PC_LIBS)
list(JOIN requires " " BRISK_PC_REQUIRES)
set(pcDir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH BRISK_PC_PREFIX /prefix/${pcDir} /prefix)
string(REGEX REPLACE "/$" "" BRISK_PC_PREFIX ${BRISK_PC_PREFIX})
configure_file(${CMAKE_CURRENT_LIST_DIR}/brisk.pc.in ${PROJECT_BINARY_DIR}/package/brisk.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/brisk.pc DESTINATION ${pcDir} COMPONENT development)

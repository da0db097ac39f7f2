# The macOS application bundle: "Brisk Demo.app" with its Info.plist, its icon drawn by brisk-app-icon
# and the Material Icons font, which set-up installed and the build copies in (it is never committed).
# Installed, it also carries every library it loads and is signed, so that it runs on any Mac with
# macOS 12 or later.

set(BRISK_BUNDLE_NAME "Brisk Demo")
set(BRISK_BUNDLE_EXECUTABLE "Brisk Demo")
set(BRISK_BUNDLE_ICON "BriskDemo.icns")
set(BRISK_BUNDLE_VERSION ${PROJECT_VERSION})
set(BRISK_BUNDLE_MINIMUM_SYSTEM 12.0)
# Inside Contents/Resources; the system makes the fonts there available to the application alone.
set(BRISK_BUNDLE_FONTS Fonts)

# The application identifier of the manifest. The registrant generator checks the manifest strictly when
# it builds; this only needs the identifier, and refuses anything that could not be one.
function(brisk_manifest_application_id manifest result)
  file(READ ${manifest} json)
  string(JSON id ERROR_VARIABLE error GET "${json}" applicationId)
  if(error OR NOT id MATCHES "^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$")
    message(FATAL_ERROR "${manifest}: applicationId is not a reverse-DNS name that can identify a bundle")
  endif()
  set(${result} ${id} PARENT_SCOPE)
endfunction()

# brisk_write_info_plist(OUTPUT): the bundle's Info.plist, identified by the manifest's applicationId.
function(brisk_write_info_plist output)
  brisk_manifest_application_id(${PROJECT_SOURCE_DIR}/brisk.json BRISK_BUNDLE_IDENTIFIER)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/brisk.json)
  configure_file(${PROJECT_SOURCE_DIR}/data/Info.plist.in ${output} @ONLY)
endfunction()

# brisk_make_app_bundle(TARGET SEED): builds TARGET as the bundle, with an icon in the colours of SEED
# (RRGGBB).
function(brisk_make_app_bundle target seed)
  set(plist ${CMAKE_CURRENT_BINARY_DIR}/Info.plist)
  brisk_write_info_plist(${plist})

  set(icon ${CMAKE_CURRENT_BINARY_DIR}/${BRISK_BUNDLE_ICON})
  add_custom_command(OUTPUT ${icon}
    COMMAND brisk-app-icon ${icon} ${seed}
    DEPENDS brisk-app-icon
    COMMENT "Drawing the application icon for the bundle")
  set_source_files_properties(${icon} PROPERTIES MACOSX_PACKAGE_LOCATION Resources)

  find_file(BRISK_MATERIAL_ICONS_FONT NAMES MaterialIcons-Regular.ttf MaterialIcons-Regular.otf
            PATHS $ENV{HOME}/Library/Fonts /Library/Fonts NO_DEFAULT_PATH)
  if(NOT BRISK_MATERIAL_ICONS_FONT)
    message(FATAL_ERROR "The Material Icons font is missing from ~/Library/Fonts: run scripts/setup, or set "
                        "BRISK_MATERIAL_ICONS_FONT to the file")
  endif()
  set_source_files_properties(${BRISK_MATERIAL_ICONS_FONT} PROPERTIES
                              MACOSX_PACKAGE_LOCATION Resources/${BRISK_BUNDLE_FONTS})

  target_sources(${target} PRIVATE ${icon} ${BRISK_MATERIAL_ICONS_FONT})
  set_target_properties(${target} PROPERTIES
    MACOSX_BUNDLE TRUE
    OUTPUT_NAME ${BRISK_BUNDLE_EXECUTABLE}
    MACOSX_BUNDLE_INFO_PLIST ${plist})

  # The installed bundle: its libraries copied into Contents/Frameworks and named by @rpath, then signed
  # ad hoc (cmake/BriskFixupBundle.cmake).
  install(TARGETS ${target} BUNDLE DESTINATION . COMPONENT demo)
  set(bundle "${BRISK_BUNDLE_NAME}.app")
  install(CODE "
    execute_process(
      COMMAND \"${CMAKE_COMMAND}\" \"-DBUNDLE=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${bundle}\"
              \"-DLIBRARY_DIRS=${BRISK_APPLE_LIBRARIES}/lib\"
              -P \"${PROJECT_SOURCE_DIR}/cmake/BriskFixupBundle.cmake\"
      COMMAND_ERROR_IS_FATAL ANY)" COMPONENT demo)
endfunction()

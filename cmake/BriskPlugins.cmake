# brisk_plugin_registrant(TARGET MANIFEST) compiles into TARGET the plug-in registrant generated from
# MANIFEST, a JSON file such as
#
#   {"applicationId": "org.example.counter", "plugins": ["preferences"]}
#
# so that the program's main() installs those plug-ins and tells the window its application id; the
# target's BRISK_PLUGIN_REGISTRANT property names the generated source. The build stops with one line
# naming the field when the manifest is wrong. A program that links Brisk::Brisk without calling this
# registers no plug-ins. Shared by this project's build and the installed package.
function(brisk_plugin_registrant target manifest)
  get_filename_component(manifest ${manifest} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(generator Brisk::registrant_generator)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_registrant/plugin_registrant.cpp)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${generator} ${manifest} $<TARGET_PROPERTY:${generator},BRISK_PLUGIN_PACKAGES> ${source}
    DEPENDS ${generator} ${manifest}
    COMMENT "Generating ${target}'s plug-in registrant from ${manifest}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
  set_target_properties(${target} PROPERTIES BRISK_PLUGIN_REGISTRANT ${source})
endfunction()

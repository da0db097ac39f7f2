# Writes the PluginRegistrant source from the manifest: one entry per listed plug-in, in manifest order.
# Plug-in `<id>` is registered by brisk::plugins::<id>::registerPlatform(applicationId), declared in
# plugins/<id>/register_platform.h; the platform's side is chosen by which sources the build compiles.
function(brisk_generate_plugin_registrant manifest output)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  endif()
  get_filename_component(manifestName ${manifest} NAME)
  if(NOT EXISTS ${manifest})
    message(FATAL_ERROR "${manifestName}: no such file: ${manifest}")
  endif()
  file(READ ${manifest} json)
  string(JSON type ERROR_VARIABLE error TYPE "${json}")
  if(error)
    string(REGEX REPLACE "[ \n]+" " " error "${error}")
    message(FATAL_ERROR "${manifestName} is not valid JSON: ${error}")
  endif()

  string(JSON applicationId ERROR_VARIABLE error GET "${json}" applicationId)
  if(error)
    message(FATAL_ERROR "${manifestName}: cannot read applicationId: ${error}")
  endif()
  if(NOT applicationId MATCHES "^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)+$")
    message(FATAL_ERROR "${manifestName}: applicationId \"${applicationId}\" is not a reverse-DNS name")
  endif()

  string(JSON count ERROR_VARIABLE error LENGTH "${json}" plugins)
  if(error)
    message(FATAL_ERROR "${manifestName}: cannot read the plugins list: ${error}")
  endif()

  set(includes "")
  set(entries "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
      string(JSON id ERROR_VARIABLE error GET "${json}" plugins ${index})
      if(error OR NOT id MATCHES "^[a-z][a-z0-9_]*$")
        message(FATAL_ERROR "${manifestName}: plugins[${index}] is not a package identifier")
      endif()
      if(NOT EXISTS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${id}/register_platform.h)
        message(FATAL_ERROR "${manifestName}: no plug-in package `${id}` in plugins/")
      endif()
      string(APPEND includes "#include \"plugins/${id}/register_platform.h\"\n")
      string(APPEND entries "      {\"${id}\", [] { ${id}::registerPlatform(kApplicationId); }},\n")
    endforeach()
  endif()

  file(CONFIGURE OUTPUT ${output} @ONLY CONTENT
"// Generated from ${manifestName} by plugins/registrant.cmake. Edit the manifest, not this file.
#include <string_view>
#include <vector>

#include \"plugins/plugin_registrant.h\"
#include \"plugins/plugin_registration.h\"
${includes}
namespace brisk::plugins {

void PluginRegistrant::register_() {
  static constexpr std::string_view kApplicationId = \"${applicationId}\";
  const std::vector<PluginEntry> entries{
${entries}  };
  registerAll(entries, \"${manifestName}\");
}

}  // namespace brisk::plugins
")
endfunction()

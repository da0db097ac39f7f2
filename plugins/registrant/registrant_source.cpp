/*
 * Builds the text of a C++ source file in one pass over the manifest. Each plug-in adds an include
 * line to one string and a table entry to another, and both are then spliced into a fixed frame.
 * Ids are also pasted unquoted, as a path part and a namespace name, so the manifest must already
 * keep its rules.
 */
#include "plugins/registrant/registrant_source.h"

#include <cstdio>

namespace brisk::plugins::registrant {
namespace {

/// `text` as a C++ string literal. Ids are plain by the manifest's rules; the manifest's file name is not.
std::string literal(std::string_view text) {
  std::string result = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      result += '\\';
      result += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char escaped[8];
      // Three digits are written even for small values, since an octal escape takes at most three:
      // a newline before "7" becomes \0127, which reads back as the newline and then 7.
      std::snprintf(escaped, sizeof escaped, "\\%03o", static_cast<unsigned char>(c));
      result += escaped;
    } else {
      result += c;
    }
  }
  return result + "\"";
}

}  // namespace

std::string registrantSource(const Manifest& manifest, std::string_view manifestName) {
  std::string includes;
  std::string entries;
  for (const std::string& id : manifest.plugins) {
    includes += "#include \"plugins/" + id + "/register_platform.h\"\n";
    // The lambda needs no capture because kApplicationId is a namespace-scope constant in the
    // generated file.
    entries += "      {" + literal(id) + ", [] { " + id + "::registerPlatform(kApplicationId); }},\n";
  }
  return "// Generated from " + std::string(manifestName) +
         " by brisk-registrant-generator. Edit the manifest, not this file.\n"
         "#include <string_view>\n"
         "#include <vector>\n"
         "\n"
         "#include \"plugins/plugin_registrant.h\"\n"
         "#include \"plugins/plugin_registration.h\"\n" +
         includes +
         "\n"
         "namespace brisk::plugins {\n"
         "namespace {\n"
         "\n"
         "constexpr std::string_view kApplicationId = " +
         literal(manifest.applicationId) +
         ";\n"
         "\n"
         "}  // namespace\n"
         "\n"
         "std::string_view PluginRegistrant::applicationId() {\n"
         "  return kApplicationId;\n"
         "}\n"
         "\n"
         "void PluginRegistrant::register_() {\n"
         "  const std::vector<PluginEntry> entries{\n" +
         entries +
         "  };\n"
         "  registerAll(entries, " +
         literal(manifestName) +
         ");\n"
         "}\n"
         "\n"
         "}  // namespace brisk::plugins\n";
}

}  // namespace brisk::plugins::registrant

/*
 * Both printers walk color::kColorRoles and read each colour through the role's member pointer, so
 * a role added there reaches both outputs.
 */
#include "tools/scheme/scheme_output.h"

#include <cstdio>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <string>

namespace brisk::scheme_tool {
namespace {

std::string hexOf(color::Argb argb) {
  // Exactly fits '#', six digits and the null: channels 10, 20, 30 give "#0A141E".
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", color::red(argb), color::green(argb), color::blue(argb));
  return text;
}

}  // namespace

void printJson(std::ostream& out, const color::ColorScheme& scheme) {
  // Plain nlohmann::json would sort the keys by name instead of keeping insertion order.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const color::ColorRole& role : color::kColorRoles)
    object[std::string(role.name)] = hexOf(scheme.*role.member);
  out << object.dump(2) << '\n';
}

void printTable(std::ostream& out, const color::ColorScheme& scheme, bool truecolor) {
  for (const color::ColorRole& role : color::kColorRoles) {
    const color::Argb argb = scheme.*role.member;
    // The width applies to the name alone; one of 26 or more characters runs straight into the
    // hex.
    out << std::left << std::setw(26) << role.name << hexOf(argb);
    if (truecolor) {
      out << "  \x1b[48;2;" << color::red(argb) << ';' << color::green(argb) << ';' << color::blue(argb)
          << "m        \x1b[0m";
    }
    out << '\n';
  }
}

}  // namespace brisk::scheme_tool

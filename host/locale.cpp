#include "host/locale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace brisk {
namespace {

struct Category {
  int id;
  const char* variable;
};

constexpr Category kCategories[] = {
    {LC_CTYPE, "LC_CTYPE"},     {LC_NUMERIC, "LC_NUMERIC"},   {LC_TIME, "LC_TIME"},
    {LC_COLLATE, "LC_COLLATE"}, {LC_MONETARY, "LC_MONETARY"}, {LC_MESSAGES, "LC_MESSAGES"},
};

/// "NAME=value" for the variable that chooses `category`'s locale: LC_ALL, else LC_<category>, else LANG.
std::string choosingVariable(const Category& category) {
  for (const char* name : {"LC_ALL", category.variable, "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return std::string(name) + "=" + value;
  }
  return {};
}

}  // namespace

void adoptUserLocale() {
  if (std::setlocale(LC_ALL, "") != nullptr) return;
  // The C library adopts all or nothing; find a category whose locale is missing to name it.
  std::string culprit = "the environment";
  for (const Category& category : kCategories) {
    if (std::setlocale(category.id, "") == nullptr) {
      culprit = choosingVariable(category);
      break;
    }
  }
  std::setlocale(LC_ALL, "C");
  std::fprintf(stderr, "brisk: %s names a locale that is not installed; using the C locale\n",
               culprit.c_str());
}

}  // namespace brisk

# Writes OUT: a C++ source holding every FORMS_DIR/*.form as a string.
file(GLOB forms ${FORMS_DIR}/*.form)
list(SORT forms)
set(body "")
foreach(f ${forms})
  get_filename_component(name ${f} NAME_WE)
  file(READ ${f} text)
  string(APPEND body "    {\"${name}\", R\"QVFORM(${text})QVFORM\"},\n")
endforeach()
file(WRITE ${OUT}.tmp
"// Generated from resources/forms by cmake/EmbedForms.cmake. Do not edit.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvik {
namespace {
const std::pair<std::string_view, std::string_view> kForms[] = {
${body}    {\"\", \"\"},
};
}  // namespace

std::string_view FormTemplateText(std::string_view name) {
  for (const auto& [n, text] : kForms) {
    if (!n.empty() && n == name) return text;
  }
  return {};
}

std::vector<std::string> FormTemplateNames() {
  std::vector<std::string> names;
  for (const auto& [n, text] : kForms) {
    if (!n.empty()) names.emplace_back(n);
  }
  return names;
}
}  // namespace quorvik
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)

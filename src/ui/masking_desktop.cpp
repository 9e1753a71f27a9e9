#include "ui/masking_desktop.h"

namespace quorvik {

std::string MaskingDesktop::Masked(const std::string& text) const {
  return masker_ ? masker_(text) : text;
}

void MaskingDesktop::MessageBox(const std::string& text, const std::string& caption) {
  inner().MessageBox(Masked(text), Masked(caption));
}

void MaskingDesktop::MessageBoxWithDetail(const std::string& text, const std::string& caption,
                                          const std::string& detail) {
  inner().MessageBoxWithDetail(Masked(text), caption, Masked(detail));
}

bool MaskingDesktop::AskYesNo(const std::string& text, const std::string& caption) {
  return inner().AskYesNo(Masked(text), Masked(caption));
}

void MaskingDesktop::RowAdded(const std::string& page, const std::vector<std::string>& columns,
                              const std::vector<std::string>& cells) {
  std::vector<std::string> masked;
  for (const std::string& cell : cells) masked.push_back(Masked(cell));
  inner().RowAdded(page, columns, masked);
}

}  // namespace quorvik

#include "ui/masking_desktop.h"

namespace quorvik {

std::string MaskingDesktop::Masked(const std::string& text) const {
  return masker_ ? masker_(text) : text;
}

void MaskingDesktop::MessageBox(const std::string& text, const std::string& caption) {
  inner_.MessageBox(Masked(text), Masked(caption));
}

bool MaskingDesktop::AskYesNo(const std::string& text, const std::string& caption) {
  return inner_.AskYesNo(Masked(text), Masked(caption));
}

}  // namespace quorvik

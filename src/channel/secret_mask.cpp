#include "channel/secret_mask.h"

namespace quorvik {

std::string SecretMask::Take(std::string_view bytes, const std::vector<std::string>& secrets) {
  std::string text = std::move(held_);
  held_.clear();
  text.append(bytes);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::string_view rest = std::string_view(text).substr(i);
    std::size_t longest = 0;
    bool mayGoOn = false;  // a secret may start here and end in bytes still to come
    for (const std::string& secret : secrets) {
      if (secret.empty()) continue;
      if (secret.size() > rest.size()) {
        mayGoOn = mayGoOn || secret.compare(0, rest.size(), rest) == 0;
      } else if (secret.size() > longest && rest.compare(0, secret.size(), secret) == 0) {
        longest = secret.size();
      }
    }
    if (mayGoOn) {
      held_.assign(rest);
      break;
    }
    if (longest > 0) {
      out += kMask;
      i += longest;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string SecretMask::End() {
  if (held_.empty()) return {};
  held_.clear();
  return std::string(kMask);
}

}  // namespace quorvik

#include "platform/ini_text.h"

#include <algorithm>

#include "platform/escape.h"

namespace quorvik::ini {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    code = std::min(code, 0xffffu);
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

}  // namespace

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string EscapedKey(std::string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string key;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.') {
      key += ch;
    } else if (c == '/') {
      key += '\\';
    } else {
      key += '%';
      key += kHex[c >> 4];
      key += kHex[c & 15];
    }
  }
  return key;
}

std::string EscapedValue(std::string_view value) {
  static const char kHex[] = "0123456789abcdef";
  std::string body;
  if (!value.empty() && value.front() == '@') body += '@';
  bool needsQuotes = false;
  bool escapeNextIfHex = false;
  for (char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == ';' || ch == ',' || ch == '=') needsQuotes = true;
    if (escapeNextIfHex && HexDigitValue(ch) >= 0) {
      body += "\\x";
      body += kHex[c >> 4];
      body += kHex[c & 15];
      continue;
    }
    escapeNextIfHex = false;
    switch (ch) {
      case '\a':
        body += "\\a";
        break;
      case '\b':
        body += "\\b";
        break;
      case '\f':
        body += "\\f";
        break;
      case '\n':
        body += "\\n";
        break;
      case '\r':
        body += "\\r";
        break;
      case '\t':
        body += "\\t";
        break;
      case '\v':
        body += "\\v";
        break;
      case '"':
      case '\\':
        body += '\\';
        body += ch;
        break;
      default:
        if (c < 0x20) {
          body += "\\x";
          if (c >= 0x10) body += kHex[c >> 4];
          body += kHex[c & 15];
          escapeNextIfHex = true;
        } else {
          body += ch;
        }
    }
  }
  if (needsQuotes || (!body.empty() && (body.front() == ' ' || body.back() == ' '))) {
    return '"' + body + '"';
  }
  return body;
}

std::optional<std::string> UnescapedValue(std::string_view raw) {
  raw = Trimmed(raw);
  std::string text;
  std::size_t kept = 0;  // length up to the last byte that is no plain space
  bool inQuotes = false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char ch = raw[i];
    if (ch == '"') {
      inQuotes = !inQuotes;
      kept = text.size();
      continue;
    }
    if (!inQuotes && ch == ';') break;
    if (!inQuotes && ch == ',') return std::nullopt;
    if (ch != '\\') {
      text += ch;
      if (inQuotes || !IsSpace(ch)) kept = text.size();
      continue;
    }
    if (++i >= raw.size()) break;
    const char e = raw[i];
    switch (e) {
      case 'a':
        text += '\a';
        break;
      case 'b':
        text += '\b';
        break;
      case 'f':
        text += '\f';
        break;
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      case 't':
        text += '\t';
        break;
      case 'v':
        text += '\v';
        break;
      case 'x': {
        unsigned code = 0;
        while (i + 1 < raw.size() && HexDigitValue(raw[i + 1]) >= 0) {
          code = std::min(code * 16 + static_cast<unsigned>(HexDigitValue(raw[++i])), 0x10ffffu);
        }
        AppendUtf8(text, code);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          unsigned code = static_cast<unsigned>(e - '0');
          while (i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7') {
            code = std::min(code * 8 + static_cast<unsigned>(raw[++i] - '0'), 0x10ffffu);
          }
          AppendUtf8(text, code);
        } else {
          text += e;  // \" \' \\ \? and anything else stand for the byte itself
        }
    }
    kept = text.size();
  }
  text.resize(kept);
  if (text.rfind("@@", 0) == 0) return text.substr(1);
  if (text.rfind("@ByteArray(", 0) == 0 && text.back() == ')') {
    return text.substr(11, text.size() - 12);
  }
  if (!text.empty() && text.front() == '@') return std::nullopt;  // another type
  return text;
}

std::optional<std::string_view> GroupOf(std::string_view line) {
  line = Trimmed(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return line.substr(1, line.size() - 2);
}

bool IsKeyLine(std::string_view line, std::string_view key, std::string_view* rawValue) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos || Trimmed(line.substr(0, eq)) != key) return false;
  if (rawValue) *rawValue = line.substr(eq + 1);
  return true;
}

bool IsComment(std::string_view line) {
  line = Trimmed(line);
  return !line.empty() && (line.front() == ';' || line.front() == '#');
}

}  // namespace quorvik::ini

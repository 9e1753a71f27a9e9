#include "ui/record.h"

#include "platform/escape.h"

namespace quorvik {

bool IsUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      code = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      code = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      code = b0 & 0x07;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      code = (code << 6) | (b & 0x3F);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000)) return false;
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

Json JsonText(std::string_view bytes) {
  if (IsUtf8(bytes)) return Json(std::string(bytes));
  return Json{{"escaped", EscapeBytes(bytes)}};
}

std::optional<std::string> TextFromJson(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_object() && value.size() == 1 && value.contains("escaped") &&
      value["escaped"].is_string()) {
    return UnescapeC(value["escaped"].get<std::string>());
  }
  return std::nullopt;
}

Record& Record::Set(const std::string& name, Json value) {
  fields[name] = std::move(value);
  return *this;
}

Record& Record::SetText(const std::string& name, std::string_view bytes) {
  return Set(name, JsonText(bytes));
}

std::string Record::ToJson() const {
  Json object = Json::object();
  object["record"] = JsonText(kind);
  for (const auto& [name, value] : fields.items()) object[name] = value;
  // Every text came through JsonText; the replacing handler is only there
  // so that a text set some other way can never make this throw.
  return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Record::Render(RecordFormat format) const {
  return format == RecordFormat::kJson ? ToJson() : text;
}

void RecordWriter::Write(const Record& record) {
  out_ << record.Render(format_) << '\n' << std::flush;
}

}  // namespace quorvik

// Record: one thing the text front end prints for what a person would see
// or what a command did: its kind (the record's first word: "box", "ask",
// "reply", ...), its named fields, and its text form. It is written in one
// of two forms:
//   text  the record's line(s) as quorvik-cli has always printed them
//         ("box Error: ..."), bytes outside printable ASCII escaped;
//   JSON  one object on one line: {"record": KIND, FIELD: VALUE, ...},
//         texts unescaped (JSON escapes them), numbers as numbers, yes/no
//         as true/false.
//
// Router text may hold bytes that are not UTF-8, which JSON cannot hold. A
// text that is not valid UTF-8 is written, in JSON, as the object
// {"escaped": TEXT}, TEXT being the bytes in the text form's escapes
// (EscapeBytes: \\ \r \n \t \xHH, ASCII only); every valid text is a plain
// JSON string. So no byte is lost and nothing is replaced behind the
// reader's back: a reader that expects a string fails loudly on the object.
// Python gets the bytes back with codecs.escape_decode(TEXT)[0].
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace quorvik {

using Json = nlohmann::ordered_json;

enum class RecordFormat { kText, kJson };

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF), as a JSON text must be.
bool IsUtf8(std::string_view bytes);

// A text as a JSON value: the string itself when it is valid UTF-8, else
// {"escaped": EscapeBytes(bytes)}.
Json JsonText(std::string_view bytes);

// The reverse of JsonText: the bytes of a JSON string, or of an
// {"escaped": TEXT} object; nullopt for any other value.
std::optional<std::string> TextFromJson(const Json& value);

struct Record {
  std::string kind;
  Json fields = Json::object();  // the JSON form's fields, "record" aside
  std::string text;              // the text form: one or more lines, no final line end

  Record() = default;
  Record(std::string kind, std::string text) : kind(std::move(kind)), text(std::move(text)) {}

  // Adds a field (a text through JsonText); returns the record.
  Record& Set(const std::string& name, Json value);
  Record& SetText(const std::string& name, std::string_view bytes);

  // {"record": KIND, ...fields} on one line. Never throws: every text in
  // the fields came through JsonText.
  std::string ToJson() const;
  std::string Render(RecordFormat format) const;
};

// Writes records to a stream, each followed by a line end and flushed, so
// that a reader of a pipe sees each as it happens.
class RecordWriter {
 public:
  RecordWriter(std::ostream& out, RecordFormat format) : out_(out), format_(format) {}
  void Write(const Record& record);
  RecordFormat format() const { return format_; }
  std::ostream& stream() { return out_; }

 private:
  std::ostream& out_;
  RecordFormat format_;
};

}  // namespace quorvik

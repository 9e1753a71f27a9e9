#include "ui/records.h"

#include "platform/escape.h"
#include "ui/desktop.h"

namespace quorvik {
namespace {

// One '*' per character: UTF-8 continuation bytes do not start a character.
std::string Masked(const std::string& text) {
  std::string stars;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) stars += '*';
  }
  return stars;
}

std::string Line(const std::string& path, const Control& c, const std::string& value) {
  return path + "\t" + KindName(c.kind) + "\t" + (c.enabled ? "enabled" : "disabled") + "\t" +
         value;
}

std::string JoinCells(const std::vector<std::string>& cells) {
  std::string joined;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) joined += " | ";
    joined += EscapeBytes(cells[i]);
  }
  return joined;
}

std::string ValueOf(const Control& c) {
  switch (c.kind) {
    case ControlKind::kEdit:
      return c.flags.masked ? Masked(c.text) : EscapeBytes(c.text);
    case ControlKind::kCheck:
    case ControlKind::kRadio:
      return c.checked ? "on" : "off";
    case ControlKind::kProgress:
      return std::to_string(c.pos) + "/" + std::to_string(c.max);
    case ControlKind::kText:
      return EscapeBytes(c.text);
    case ControlKind::kList:
      return "rows=" + std::to_string(c.rows.size());
    case ControlKind::kAddress:
    case ControlKind::kButton:
    case ControlKind::kPicture:
      break;
  }
  return {};
}

Json JsonValueOf(const Control& c) {
  switch (c.kind) {
    case ControlKind::kEdit:
      return JsonText(c.flags.masked ? Masked(c.text) : c.text);
    case ControlKind::kCheck:
    case ControlKind::kRadio:
      return c.checked;
    case ControlKind::kProgress:
      return Json{{"pos", c.pos}, {"max", c.max}};
    case ControlKind::kText:
      return JsonText(c.text);
    case ControlKind::kList: {
      Json rows = Json::array();
      for (const std::vector<std::string>& row : c.rows) {
        Json cells = Json::array();
        for (const std::string& cell : row) cells.push_back(JsonText(cell));
        rows.push_back(std::move(cells));
      }
      return rows;
    }
    case ControlKind::kAddress: {
      Json boxes = Json::array();
      for (const std::string& box : c.boxes) boxes.push_back(JsonText(box));
      return boxes;
    }
    case ControlKind::kButton:
    case ControlKind::kPicture:
      break;
  }
  return nullptr;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

std::vector<std::string> CsvRows(const std::string& csv) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < csv.size()) {
    std::size_t end = csv.find('\n', start);
    if (end == std::string::npos) end = csv.size();
    std::string row = csv.substr(start, end - start);
    if (!row.empty() && row.back() == '\r') row.pop_back();
    rows.push_back(std::move(row));
    start = end + 1;
  }
  return rows;
}

}  // namespace

namespace records {

Record Box(const std::string& caption, const std::string& text) {
  return Record("box", "box " + caption + ": " + EscapeBytes(text))
      .SetText("caption", caption)
      .SetText("text", text);
}

Record Notice(const Form& form) {
  std::string text = "notice " + form.caption() + ":";
  Json lines = Json::array();
  const char* separator = " ";
  for (const Control& c : form.controls()) {
    if (c.kind != ControlKind::kText || c.flags.hidden) continue;
    text += separator + EscapeBytes(c.text);
    separator = " | ";
    lines.push_back(JsonText(c.text));
  }
  return Record("notice", text).SetText("caption", form.caption()).Set("lines", lines);
}

Record Ask(const std::string& caption, const std::string& text, std::optional<bool> answer) {
  std::string line = "ask " + caption + ": " + EscapeBytes(text);
  if (answer) line += *answer ? " -> yes" : " -> no";
  return Record("ask", line)
      .SetText("caption", caption)
      .SetText("text", text)
      .Set("answer", answer ? Json(*answer) : Json(nullptr));
}

std::vector<Record> Preview(const CommandPreview& preview) {
  std::vector<Record> list;
  list.push_back(Record("dialog", std::string("dialog ") + CommandPreview::kCaption)
                     .SetText("caption", CommandPreview::kCaption));
  for (const CommandPreview::Item& item : preview.items) {
    if (item.kind == CommandPreview::Item::Kind::kCommand) {
      list.push_back(
          Record("command", "command " + EscapeBytes(item.text)).SetText("line", item.text));
    } else {
      list.push_back(Record("note", "note " + EscapeBytes(item.text)).SetText("text", item.text));
    }
  }
  return list;
}

Record Click(const std::string& control) {
  return Record("click", "click " + control).SetText("control", control);
}

Record File(const std::string& caption, const std::string& suggested,
            const std::optional<std::string>& chosen) {
  std::string text = "file " + caption + ": " + EscapeBytes(suggested);
  if (chosen) text += " -> " + EscapeBytes(*chosen);
  return Record("file", text)
      .SetText("caption", caption)
      .SetText("suggested", suggested)
      .Set("chosen", chosen ? JsonText(*chosen) : Json(nullptr));
}

Record DialogOpened(const Form& form) {
  return Record("dialog", "dialog " + form.caption()).SetText("caption", form.caption());
}

Record DialogEnded(const Form& form) {
  return Record("end", "end " + form.caption()).SetText("caption", form.caption());
}

Record Wait(const Form& form) {
  const Control* message = form.Find("message");
  const std::string text = message ? message->text : std::string();
  return Record("wait", "wait " + EscapeBytes(text)).SetText("message", text).Set("closed", false);
}

Record WaitClosed(const Form& form) {
  for (const Control& c : form.controls()) {
    if (c.kind == ControlKind::kProgress) {
      return Record("wait", "wait closed " + std::to_string(c.pos) + "/" + std::to_string(c.max))
          .Set("closed", true)
          .Set("pos", c.pos)
          .Set("max", c.max);
    }
  }
  return Record("wait", "wait closed").Set("closed", true);
}

Record Show(const Form& form) {
  std::vector<std::string> lines{"form " + form.caption()};
  Json controls = Json::array();
  for (const Control& c : form.controls()) {
    if (c.flags.hidden) continue;
    const std::string path = form.PathOf(c);
    Json control = Json::object();
    control["id"] = JsonText(c.id);
    control["path"] = JsonText(path);
    // The text form prints an address as four edits, one line per box; here
    // it is one control whose value holds the four boxes.
    control["kind"] = c.kind == ControlKind::kAddress ? "address" : KindName(c.kind);
    control["enabled"] = c.enabled;
    control["value"] = JsonValueOf(c);
    if (c.kind == ControlKind::kList) {
      Json columns = Json::array();
      for (const std::string& column : c.columns) columns.push_back(JsonText(column));
      control["columns"] = std::move(columns);
      Json selected = Json::array();
      for (int row : c.selected) selected.push_back(row);
      control["selected"] = std::move(selected);
    }
    controls.push_back(std::move(control));
    if (c.kind == ControlKind::kAddress) {
      for (std::size_t box = 0; box < c.boxes.size(); ++box) {
        lines.push_back(Line(path + "#" + std::to_string(box + 1), c, EscapeBytes(c.boxes[box])));
      }
      continue;
    }
    lines.push_back(Line(path, c, ValueOf(c)));
    if (c.kind != ControlKind::kList) continue;
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
      const bool selected = c.selected.count(static_cast<int>(row)) > 0;
      lines.push_back("\trow " + std::to_string(row) + (selected ? "*" : "") + "\t" +
                      JoinCells(c.rows[row]));
    }
  }
  return Record("form", Joined(lines)).SetText("caption", form.caption()).Set("controls", controls);
}

std::string ReplyText(std::string_view line, std::string_view raw, std::string_view prompt) {
  std::string_view body = line;
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
  std::string_view text = raw;
  if (!body.empty() && text.substr(0, body.size()) == body) {
    text.remove_prefix(body.size());
    if (text.substr(0, 2) == "\r\n") {
      text.remove_prefix(2);
    } else if (!text.empty() && (text.front() == '\n' || text.front() == '\r')) {
      text.remove_prefix(1);
    }
  }
  const std::size_t lastBreak = text.find_last_of('\n');
  const std::string_view last =
      lastBreak == std::string_view::npos ? text : text.substr(lastBreak + 1);
  std::string_view trimmedPrompt = prompt;
  while (trimmedPrompt.ends_with(" ")) trimmedPrompt.remove_suffix(1);
  const bool isPrompt = prompt.empty() ? (last.ends_with("> ") || last.ends_with(">"))
                                       : (last == prompt || last == trimmedPrompt);
  if (isPrompt) {
    text.remove_suffix(last.size());
    if (text.ends_with("\n")) text.remove_suffix(1);
    if (text.ends_with("\r")) text.remove_suffix(1);
  }
  return std::string(text);
}

Record Reply(std::string_view line, std::string_view raw, std::string_view prompt) {
  std::string_view sent = line;
  while (!sent.empty() && (sent.back() == '\n' || sent.back() == '\r')) sent.remove_suffix(1);
  return Record("reply", "reply " + EscapeBytes(raw))
      .SetText("line", sent)
      .SetText("text", ReplyText(line, raw, prompt))
      .SetText("raw", raw);
}

Record Chart(const std::string& title, const std::string& csv) {
  std::vector<std::string> lines{"chart " + title};
  Json rows = Json::array();
  for (const std::string& row : CsvRows(csv)) {
    // Built by appending: GCC 12 warns (-Wrestrict) about "\t" + a temporary at -O3.
    std::string line = "\t";
    line += EscapeBytes(row);
    lines.push_back(std::move(line));
    Json cells = Json::array();
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = row.find(',', start);
      cells.push_back(JsonText(row.substr(start, comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    rows.push_back(std::move(cells));
  }
  return Record("chart", Joined(lines)).SetText("title", title).Set("rows", rows);
}

Record Note(const std::string& text) {
  return Record("note", "note " + EscapeBytes(text)).SetText("text", text);
}

Record Added(const std::string& page, const std::vector<std::string>& columns,
             const std::vector<std::string>& cells) {
  Json row = Json::object();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::string column = i < columns.size() ? columns[i] : std::to_string(i + 1);
    row[column] = JsonText(cells[i]);
  }
  return Record("added", "added " + page + ": " + JoinCells(cells))
      .SetText("page", page)
      .Set("row", std::move(row));
}

Record Restored(bool changed, bool saved, const std::vector<std::string>& pages) {
  std::string text = std::string("restored changed=") + (changed ? "yes" : "no") +
                     " saved=" + (saved ? "yes" : "no") + " pages=";
  Json list = Json::array();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) text += '|';
    text += EscapeBytes(pages[i]);
    list.push_back(JsonText(pages[i]));
  }
  return Record("restored", text).Set("changed", changed).Set("saved", saved).Set("pages", list);
}

}  // namespace records

std::vector<std::string> PreviewRecords(const CommandPreview& preview) {
  std::vector<std::string> lines;
  for (const Record& record : records::Preview(preview)) lines.push_back(record.text);
  return lines;
}

std::string BoxRecord(const std::string& caption, const std::string& text) {
  return records::Box(caption, text).text;
}

std::string NoticeRecord(const Form& form) {
  return records::Notice(form).text;
}

std::string AskRecord(const std::string& caption, const std::string& text,
                      std::optional<bool> answer) {
  return records::Ask(caption, text, answer).text;
}

std::string FileRecord(const std::string& caption, const std::string& suggested,
                       const std::optional<std::string>& chosen) {
  return records::File(caption, suggested, chosen).text;
}

std::string DialogRecord(const Form& form) {
  return records::DialogOpened(form).text;
}

std::string EndRecord(const Form& form) {
  return records::DialogEnded(form).text;
}

std::string WaitRecord(const Form& form) {
  return records::Wait(form).text;
}

std::string WaitClosedRecord(const Form& form) {
  return records::WaitClosed(form).text;
}

std::vector<std::string> ShowRecords(const Form& form) {
  const std::string text = records::Show(form).text;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace quorvik

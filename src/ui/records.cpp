#include "ui/records.h"

#include "platform/escape.h"
#include "ui/desktop.h"

namespace quorvik {

std::string NoteRecord(const std::string& text) {
  return "note " + EscapeBytes(text);
}

std::string RestoredRecord(bool changed, bool saved, const std::vector<std::string>& pages) {
  std::string record = std::string("restored changed=") + (changed ? "yes" : "no") +
                       " saved=" + (saved ? "yes" : "no") + " pages=";
  for (std::size_t i = 0; i < pages.size(); ++i) {
    record += (i > 0 ? "|" : "") + EscapeBytes(pages[i]);
  }
  return record;
}

std::vector<std::string> PreviewRecords(const CommandPreview& preview) {
  std::vector<std::string> records = {std::string("dialog ") + CommandPreview::kCaption};
  for (const CommandPreview::Item& item : preview.items) {
    records.push_back(item.kind == CommandPreview::Item::Kind::kCommand
                          ? "command " + EscapeBytes(item.text)
                          : "note " + EscapeBytes(item.text));
  }
  return records;
}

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

}  // namespace

std::string BoxRecord(const std::string& caption, const std::string& text) {
  return "box " + caption + ": " + EscapeBytes(text);
}

std::string NoticeRecord(const Form& form) {
  std::string record = "notice " + form.caption() + ":";
  const char* separator = " ";
  for (const Control& c : form.controls()) {
    if (c.kind != ControlKind::kText || c.flags.hidden) continue;
    record += separator + EscapeBytes(c.text);
    separator = " | ";
  }
  return record;
}

std::string AskRecord(const std::string& caption, const std::string& text,
                      std::optional<bool> answer) {
  std::string record = "ask " + caption + ": " + EscapeBytes(text);
  if (answer) record += *answer ? " -> yes" : " -> no";
  return record;
}

std::string FileRecord(const std::string& caption, const std::string& suggested,
                       const std::optional<std::string>& chosen) {
  std::string record = "file " + caption + ": " + EscapeBytes(suggested);
  if (chosen) record += " -> " + EscapeBytes(*chosen);
  return record;
}

std::string DialogRecord(const Form& form) {
  return "dialog " + form.caption();
}

std::string EndRecord(const Form& form) {
  return "end " + form.caption();
}

std::string WaitRecord(const Form& form) {
  const Control* message = form.Find("message");
  return "wait " + (message ? EscapeBytes(message->text) : std::string());
}

std::string WaitClosedRecord(const Form& form) {
  for (const Control& c : form.controls()) {
    if (c.kind == ControlKind::kProgress) {
      return "wait closed " + std::to_string(c.pos) + "/" + std::to_string(c.max);
    }
  }
  return "wait closed";
}

std::vector<std::string> ShowRecords(const Form& form) {
  std::vector<std::string> lines{"form " + form.caption()};
  for (const Control& c : form.controls()) {
    if (c.flags.hidden) continue;
    const std::string path = form.PathOf(c);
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
  return lines;
}

}  // namespace quorvik

// Records: the one-line texts the text front end prints for what a person
// would see (message boxes, questions, dialogs opening and closing, the Wait
// window, a form's controls). The recording test desktop prints the same
// texts, so page tests and end-to-end runs read alike.
//
// Router text and control texts are escaped with EscapeBytes, so every
// record is exactly one line; captions are the program's own fixed texts and
// are printed as they stand.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/record.h"

namespace quorvik {

struct CommandPreview;

// The records as structured records (ui/record.h): the text form of each
// is exactly the text the function of the same name below returns; the
// JSON form's fields are named after each.
namespace records {
// box: caption, text.
Record Box(const std::string& caption, const std::string& text);
// notice: caption, lines (the visible static texts, in form order).
Record Notice(const Form& form);
// ask: caption, text, answer (true, false, or null with no answer).
Record Ask(const std::string& caption, const std::string& text, std::optional<bool> answer);
// dialog (caption), then command (line, its line end included) and note
// (text) per step.
std::vector<Record> Preview(const CommandPreview& preview);
// click: control ("click Send", "click Cancel": the preview's answer).
Record Click(const std::string& control);
// file: caption, suggested, chosen (null when none was).
Record File(const std::string& caption, const std::string& suggested,
            const std::optional<std::string>& chosen);
// dialog and end: caption.
Record DialogOpened(const Form& form);
Record DialogEnded(const Form& form);
// wait: message, closed false; as it closes: closed true, pos, max.
Record Wait(const Form& form);
Record WaitClosed(const Form& form);
// form: caption, controls (each id, path, kind ("address" for an address,
// which the text form prints as four edits), enabled, value: the edit
// text (masked as '*'), true/false for check boxes and radio buttons,
// {pos, max} for a progress bar, the text of a static text, the list's rows
// as arrays of cells (with columns: the headers, and selected: the
// selected rows' indices), the four
// boxes of an address, null for buttons and pictures). Its text form is
// the lines ShowRecords returns, joined by line ends.
Record Show(const Form& form);
// reply: line (the line sent, without its line end), text (the reply
// without the echo of the line and the prompt), raw (the whole reply).
// Text form "reply <escaped raw>".
Record Reply(std::string_view line, std::string_view raw, std::string_view prompt);
// The reply's text: `raw` without the echo of `line` (the line's bytes up to
// its line end, then the router's line end) at its start, and without the
// prompt (`prompt` after the last line break, or, when `prompt` is empty,
// a last line ending in "> " or ">") and the line end before it.
std::string ReplyText(std::string_view line, std::string_view raw, std::string_view prompt);
// chart: title, rows (the CSV's rows, each an array of cells). Text form
// "chart <title>", then "\t<escaped row>" per row.
Record Chart(const std::string& title, const std::string& csv);
// note: text. Text form "note <escaped text>": a note for the person that
// is no part of a preview (a restore's).
Record Note(const std::string& text);
// added: page, row (column -> cell): a row the router took, as its list
// shows it. Text form "added <page>: <cell> | <cell> | ...".
Record Added(const std::string& page, const std::vector<std::string>& columns,
             const std::vector<std::string>& cells);
// restored: changed, saved, pages (the pages whose changes the router
// took, in order). Text form "restored changed=yes|no saved=yes|no
// pages=CAPTION|CAPTION" (empty after "pages=" when none).
Record Restored(bool changed, bool saved, const std::vector<std::string>& pages);
}  // namespace records

// "box <caption>: <text>"
std::string BoxRecord(const std::string& caption, const std::string& text);
// "notice <caption>: <line> | <line> | ...": the texts of the form's
// visible static text controls, in form order.
std::string NoticeRecord(const Form& form);
// "ask <caption>: <text> -> yes|no", or without " -> ..." when the question
// had no answer.
std::string AskRecord(const std::string& caption, const std::string& text,
                      std::optional<bool> answer);
// The "Commands to Send" dialog as it opens: "dialog Commands to Send",
// then "command <line>" (escaped, its line end included) per command line
// and "note <text>" per other step, in order.
std::vector<std::string> PreviewRecords(const CommandPreview& preview);
// "file <caption>: <suggested> -> <path>": a file dialog for saving and the
// file chosen, without " -> ..." when none was (the dialog cancelled).
std::string FileRecord(const std::string& caption, const std::string& suggested,
                       const std::optional<std::string>& chosen);
// "dialog <caption>" and "end <caption>": a modal dialog opening and closing.
std::string DialogRecord(const Form& form);
std::string EndRecord(const Form& form);
// "wait <message>": the Wait window's message (its "message" control).
std::string WaitRecord(const Form& form);
// "wait closed <pos>/<max>": the Wait window's progress bar as it closes.
std::string WaitClosedRecord(const Form& form);

// "form <caption>" and then one line per visible control:
//   <path>\t<kind>\t<enabled|disabled>\t<value>
// path is Form::PathOf, with "#N" appended for box N (1..4) of an address,
// which prints one line per box. The value is the escaped edit text (one '*'
// per character when masked), "on"/"off" for check boxes and radio buttons,
// "<pos>/<max>" for a progress bar, the escaped text of a static text,
// "rows=N" for a list, followed by one line per row
//   \trow <i>[*]\t<cell> | <cell> | ...
// ('*' marks a selected row); empty for buttons and pictures.
std::vector<std::string> ShowRecords(const Form& form);

}  // namespace quorvik

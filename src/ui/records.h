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

namespace quorvik {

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
std::vector<std::string> PreviewRecords(const struct CommandPreview& preview);
// "note <text>": a note for the person that is no part of a preview.
std::string NoteRecord(const std::string& text);
// "restored changed=yes|no saved=yes|no pages=<caption>|<caption>": how a
// restore ended, the pages whose changes the router took in order (empty
// after "pages=" when none).
std::string RestoredRecord(bool changed, bool saved, const std::vector<std::string>& pages);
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

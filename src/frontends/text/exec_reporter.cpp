#include "frontends/text/exec_reporter.h"

#include "ui/form.h"
#include "ui/records.h"

namespace quorvik {

void ExecReporter::ShowMessage(const std::string& text, const std::string& caption) {
  out_.Write(records::Box(caption, text));
}

void ExecReporter::ShowPossibleErrors() {
  out_.Write(records::Notice(Form::Load("PossibleErrorsDialog")));
}

}  // namespace quorvik

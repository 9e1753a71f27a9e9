#include "frontends/text/exec_reporter.h"

#include "ui/form.h"
#include "ui/records.h"

namespace quorvik {

void ExecReporter::ShowMessage(const std::string& text, const std::string& caption) {
  out_ << BoxRecord(caption, text) << '\n' << std::flush;
}

void ExecReporter::ShowPossibleErrors() {
  out_ << NoticeRecord(Form::Load("PossibleErrorsDialog")) << '\n' << std::flush;
}

}  // namespace quorvik

// The text front end's script reader and command parsing: a script drives
// a dialog of every kind of control (and a dialog nested in it) through
// TextDesktop, as `quorvik-cli run` drives the console.
//
// Properties: nothing crashes and the run ends (a script error or an
// unanswered question ends it as the program would); every byte written
// to either stream is printable ASCII, a tab or a line feed: no byte of
// the script reaches the terminal raw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "frontends/text/script_reader.h"
#include "frontends/text/text_desktop.h"
#include "ui/dialog.h"
#include "ui/form.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr const char* kForm = R"(form FUZZDLG "Fuzz Dialog"
group wan "WAN" row=0 col=0
edit name "Name:" maxlength=5 row=1 col=0
edit vpi "VPI:" digits row=2 col=0
edit notes "Notes:" multiline row=3 col=0
edit fw "Firmware:" readonly row=4 col=0
edit off "Off:" disabled row=5 col=0
address ip "IP Address:" group=wan row=0 col=0
check nat "NAT" group=wan row=1 col=0
radio bridged "Bridged" group=wan row=2 col=0
radio routed "Routed" group=wan row=3 col=0
list pvcs "PVCs" columns="VPI|VCI" row=6 col=0
list rules "Rules" columns="Port" multi row=7 col=0
button nested "Nested" row=8 col=0
button ask "Ask" row=8 col=1
button done "Done" default row=8 col=2
edit pw "Password:" masked row=9 col=0
)";

struct Ended {
  int status;
};

class FuzzDialog : public quorvik::Dialog {
 public:
  FuzzDialog(quorvik::Desktop& desktop, int depth) : Dialog(desktop, quorvik::Form::Parse(kForm)) {
    form()["pvcs"].rows = {{"0", "35"}, {"8", "81"}};
    form()["rules"].rows = {{"21"}, {"80"}, {"443"}};
    form()["done"].onClick = [this] { Close(quorvik::kOk); };
    form()["ask"].onClick = [this] {
      this->desktop().MessageBox(this->desktop().AskYesNo("Sure?", "Help") ? "yes" : "no",
                                 "Answer");
    };
    form()["nested"].onClick = [this, depth] {
      if (depth >= 3) return;
      FuzzDialog inner(this->desktop(), depth + 1);
      this->desktop().RunModal(inner);
    };
  }
};

bool Printable(const std::string& text) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (!(b == '\t' || b == '\n' || (b >= 0x20 && b <= 0x7e))) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvik;
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::istringstream in(script);
  std::ostringstream out, err;
  ScriptReader reader(in);
  TextDesktop desktop(reader, out, err, [](int status) { throw Ended{status}; });
  try {
    FuzzDialog dialog(desktop, 0);
    desktop.RunModal(dialog);
    Check(dialog.ended());
  } catch (const Ended& e) {
    Check(e.status == TextDesktop::kScriptErrorStatus ||
          e.status == TextDesktop::kUnansweredStatus);
  }
  Check(Printable(out.str()));
  Check(Printable(err.str()));

  // The reader alone: every line it gives has words or an error, numbered
  // in order.
  std::istringstream again(script);
  ScriptReader lines(again);
  int last = 0;
  while (std::optional<ScriptLine> line = lines.Next()) {
    Check(line->number > last);
    Check(line->words.empty() != line->error.empty());
    last = line->number;
  }
  return 0;
}

#include "app/snapshot_form.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/snapshot_reader.h"

namespace quorvik {
namespace {

constexpr char kTemplate[] = R"(form TEST "Test"
group proto "Protocol" row=0 col=0
radio a "Alpha" group=proto row=0 col=0
radio b "Beta" group=proto row=1 col=0
edit vpi "VPI :" row=1 col=0 digits
address lan "LAN IP:" row=2 col=0
check nat "Enable NAT" row=3 col=0
edit secret "Password:" row=4 col=0 masked
edit blank "" row=5 col=0
button go "Go" row=6 col=0
text note "a note" row=7 col=0
edit gone "Hidden:" row=8 col=0 hidden
list rows "" row=9 col=0 columns="Access|Name"
)";

Form TestForm() {
  Form form = Form::Parse(kTemplate);
  form.SelectRadio("b");
  form["vpi"].text = "8";
  form["lan"].boxes = {"192", "168", "1", "1"};
  form["nat"].checked = true;
  form["secret"].text = "pw";
  form["rows"].rows = {{"Write", "s3cret"}, {"Read", "public"}, {"Write", ""}};
  return form;
}

const SectionSpec kSpec{"Line Configuration", {}, {{0, "Write", 1}}};

TEST(SnapshotForm, EachValueControlIsAnEntryInFormOrderKeyedByItsLabel) {
  const SnapshotSection section = SectionFromForm(TestForm(), kSpec, Secrets::kMasked);
  EXPECT_EQ(FormatSnapshot({{}, {section}}),
            "[Line Configuration]\n"
            "Protocol = Beta\n"
            "VPI = 8\n"
            "LAN IP = 192.168.1.1\n"
            "Enable NAT = on\n"
            "Password = ********\n"
            "blank =\n"
            "Access | Name = Write | ********\n"
            "Access | Name = Read | public\n"
            "Access | Name = Write |\n");
  const SnapshotSection open = SectionFromForm(TestForm(), kSpec, Secrets::kIncluded);
  EXPECT_EQ(open.Value("Password"), "pw");
  EXPECT_EQ(open.Rows("Access | Name")[0], (std::vector<std::string>{"Write", "s3cret"}));

  // A radio button stands for its group; a form with nothing chosen.
  Form fresh = Form::Parse(kTemplate);
  const SnapshotSection some =
      SectionFromForm(fresh, {"About", {"a", "lan"}, {}}, Secrets::kMasked);
  EXPECT_EQ(FormatSnapshot({{}, {some}}), "[About]\nProtocol =\nLAN IP =\n");
}

TEST(SnapshotForm, FillsAFormFromItsSectionAndRefusesWhatItCannotShow) {
  const SnapshotSection section = SectionFromForm(TestForm(), kSpec, Secrets::kIncluded);
  Form form = Form::Parse(kTemplate);
  form["secret"].text = "kept";
  std::vector<std::string> changed;
  std::string error;
  SnapshotSection masked = SectionFromForm(TestForm(), kSpec, Secrets::kMasked);
  ASSERT_TRUE(FillForm(form, kSpec, masked, false, changed, error)) << error;
  EXPECT_EQ(changed, (std::vector<std::string>{"b", "vpi", "lan", "nat"}));
  EXPECT_EQ(form["secret"].text, "kept");  // a masked secret is left as the form has it
  EXPECT_TRUE(form["rows"].rows.empty());  // lists only when asked
  ASSERT_TRUE(FillForm(form, kSpec, section, true, changed, error)) << error;
  EXPECT_EQ(changed, (std::vector<std::string>{"secret", "rows"}));
  EXPECT_EQ(SectionFromForm(form, kSpec, Secrets::kIncluded), section);

  const auto with = [&](const std::string& key, const std::string& value) {
    SnapshotSection s = section;
    for (SnapshotEntry& e : s.entries) {
      if (e.key == key) e.text = value;
    }
    return s;
  };
  struct Case {
    const char* name;
    SnapshotSection section;
    std::string error;
  };
  SnapshotSection missing = section;
  missing.entries.erase(missing.entries.begin() + 1);
  const Case refused[] = {
      {"a missing key", missing, "[Line Configuration] has no \"VPI\""},
      {"an address of three boxes", with("LAN IP", "10.0.0"),
       "\"LAN IP = 10.0.0\" is no address of four boxes A.B.C.D"},
      {"a check box neither on nor off", with("Enable NAT", "yes"),
       "\"Enable NAT = yes\" is neither on nor off"},
      {"an unknown button", with("Protocol", "Gamma"),
       "\"Protocol = Gamma\" names no button of the group"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    Form before = Form::Parse(kTemplate);
    Form target = before;
    EXPECT_FALSE(FillForm(target, kSpec, c.section, true, changed, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(SectionFromForm(target, kSpec, Secrets::kIncluded),
              SectionFromForm(before, kSpec, Secrets::kIncluded));
  }
}

// Every section names controls its page's form has, each key once (a
// list's rows aside), and the Line Configuration page's secret is masked.
TEST(SnapshotForm, EverySectionOfTheConsoleNamesItsFormsFieldsOnce) {
  const std::map<std::string, std::string> forms = {
      {"Line Configuration", "LinePage"}, {"Inbound", "InboundDialog"},
      {"Multiple PVC", "MultiPvcDialog"}, {"DHCP", "DhcpPage"},
      {"Route Table", "RoutePage"},       {"SNMP", "SnmpPage"},
      {"DSL Monitoring", "MonitorPage"},  {"About", "AboutBox"}};
  ASSERT_EQ(SnapshotSpecs().size(), kSnapshotSections.size());
  for (std::size_t i = 0; i < kSnapshotSections.size(); ++i) {
    const SectionSpec& spec = SnapshotSpecs()[i];
    SCOPED_TRACE(spec.name);
    EXPECT_EQ(spec.name, kSnapshotSections[i]);
    const Form form = Form::Load(forms.at(spec.name));
    for (const std::string& id : spec.ids) EXPECT_NE(form.Find(id), nullptr) << id;
    std::set<std::string> keys;
    for (const Control* control : SpecControls(form, spec)) {
      EXPECT_TRUE(keys.insert(FieldKey(form, *control)).second) << FieldKey(form, *control);
    }
    EXPECT_FALSE(keys.empty());
  }
  Form line = Form::Load("LinePage");
  line["password"].text = "ppp-secret";
  EXPECT_EQ(
      SectionFromForm(line, SnapshotSpec("Line Configuration"), Secrets::kMasked).Value("Password"),
      kSecretMask);
  EXPECT_EQ(FieldKey(Form::Load("MonitorPage"), Form::Load("MonitorPage")["modeGdmt"]),
            "ADSL Mode");
}

}  // namespace
}  // namespace quorvik

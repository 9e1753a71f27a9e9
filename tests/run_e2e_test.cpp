// quorvik-cli run: the console driven by a script, against the simulated
// router.
#include <algorithm>

#include "tests/e2e_fixture.h"

namespace quorvik::e2e {
namespace {

const std::string kLogin = std::string("set Password: ") + kPassword + "\nclick OK\n";

// The Log In dialog as `show` prints it; the hint line says where the
// connections really go when --connect-to or --demo sends them elsewhere.
std::string LoginForm(const std::string& password, const std::string& address,
                      const std::string& hint = "") {
  return "form Log In\n"
         "Password:\tedit\tenabled\t" +
         password +
         "\n"
         "OK\tbutton\tenabled\t\n"
         "Cancel\tbutton\tenabled\t\n"
         "Router IP Address:\tedit\tenabled\t" +
         address + "\n" + (hint.empty() ? "" : "\ttext\tenabled\t" + hint + "\n");
}

class RunTest : public CliTest {};

TEST_F(RunTest, LogInOffersTheSavedAddressAndCancelEndsTheProgram) {
  struct Case {
    std::optional<std::string> saved;
    std::string offered;
  };
  const Case cases[] = {
      {std::nullopt, "192.168.1.1"},
      {"127.0.0.9", "127.0.0.9"},
      {"not-an-address-16", "192.168.1.1"},  // 17 bytes: ignored
      {"not-an-address16", "not-an-address16"},
  };
  StartSim();
  for (const Case& c : cases) {
    if (c.saved) SaveRouterAddress(*c.saved);
    const ProcessResult r = RunScript("show\nclick Cancel\nshow\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "dialog Log In\n" +
                         LoginForm("", c.offered, "Connections go to " + simConnectTo()) +
                         "end Log In\n");
    EXPECT_TRUE(SentRecords(transcript()).empty());
  }
}

TEST_F(RunTest, FailedLoginKeepsTheDialogAndItsFields) {
  RefusingPort refusing;
  SaveRouterAddress("127.0.0.1");
  const ProcessResult r =
      Cli({"--connect-to", refusing.connectTo(), "run", "-"},
          "set Password: secret\nclick OK\nset \"Router IP Address:\" 127.0.0.2\nclick OK\n"
          "show\nclick Cancel\n");
  EXPECT_EQ(r.exitCode, 6) << r.err;  // it never logged in: the router was not reached
  const std::string notice =
      "notice Possible Errors: 1. Please check that the DSL Router is On. | 2. Check that the "
      "Ethernet cable is connected properly between the Network Card and the DSL Router. | 3. "
      "Please check that the IP address of network card belongs to the  same subnet of the  DSL "
      "Router.\n";
  EXPECT_EQ(r.out,
            "dialog Log In\n" + notice + notice +
                LoginForm("******", "127.0.0.2", "Connections go to " + refusing.connectTo()) +
                "end Log In\n");
}

TEST_F(RunTest, ClosingWithoutAChangeSendsNothing) {
  StartSim();
  for (const char* ending : {"close\n", ""}) {  // the Close button, or the end of the script
    const ProcessResult r = RunScript(kLogin + ending);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "dialog Log In\nend Log In\n");
    EXPECT_EQ(SentRecords(transcript()), std::vector<std::string>{"********\\r\\n"});
    // The connection went with the sheet.
    const std::string text = ReadFile(transcript());
    EXPECT_NE(text.rfind(" * closed\n"), std::string::npos) << text;
  }
}

TEST_F(RunTest, AboutBoxShowsTheFirmwareVersion) {
  StartSim();
  const ProcessResult r = RunScript(kLogin + "menu 16\nshow\nclick OK\nclose\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "dialog Log In\nend Log In\n"
            "dialog About Quorvik\n"
            "form About Quorvik\n"
            "\tpicture\tenabled\t\n"
            "Quorvik version 4.14\ttext\tenabled\tQuorvik version 4.14\n"
            "Firmware version: \tedit\tenabled\t4.1.7\n"
            "OK\tbutton\tenabled\t\n"
            "Update\tbutton\tdisabled\t\n"
            "end About Quorvik\n");
  EXPECT_EQ(SentRecords(transcript()),
            (std::vector<std::string>{"********\\r\\n", "version\\r\\n"}));
}

TEST_F(RunTest, ScriptErrorsAndUnansweredQuestionsEndTheRun) {
  StartSim();
  ProcessResult r = RunScript("show\nfrobnicate\nclick Cancel\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "error line 2: unknown command \"frobnicate\" (help lists the commands)\n");

  WriteFile(work() / "default.dat", "version\n");
  r = RunScript(kLogin + "menu 32\nclose\n");
  EXPECT_EQ(r.exitCode, 4);
  EXPECT_EQ(r.out,
            "dialog Log In\nend Log In\nask Help: Do you want to load default factory settings?\n");
  EXPECT_EQ(SentRecords(transcript()), std::vector<std::string>{"********\\r\\n"});
}

TEST_F(RunTest, UsageErrorsEndBeforeTheLogIn) {
  const std::vector<std::string> cases[] = {
      {"run", "no-such-script"},
      {"--address", "127.0.0.1", "run", "-"},
      {"--demo", "--connect-to", "127.0.0.1:1", "run", "-"},
      {"run", "a", "b"},
      {"run", "."},  // a directory is no script
  };
  for (const auto& args : cases) {
    // A script longer than a pipe holds: the run ends without reading it.
    std::string script;
    for (int i = 0; i < 50000; ++i) script += "show\n";
    const ProcessResult r = Cli(args, script);
    EXPECT_EQ(r.exitCode, 2) << args[1];
    EXPECT_EQ(r.out, "") << args[1];
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(RunTest, FactoryDefaultsAreReplayedSavedAndTheRouterRestarted) {
  StartSim({"--restart-down-ms", "300", "--state", file("router.state").string()});
  WriteFile(work() / "default.dat", "batch flush\nversion\n");
  const ProcessResult r = RunScript(kLogin + "answer yes\nmenu 32\nshow\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "dialog Log In\nend Log In\n"
            "ask Help: Do you want to load default factory settings? -> yes\n"
            "wait Please wait while flashing the Default configuration.\n"
            "wait closed 200/200\n"
            "box Config Success: Default factory settings are loaded successfully. Please run "
            "the Quorvik again.\n");
  EXPECT_EQ(
      SentRecords(transcript()),
      (std::vector<std::string>{"********\\r\\n", "********\\r\\n", "batch flush\\n\\r\\n",
                                "version\\n\\r\\n", "\\r\\n", "********\\r\\n", "config save\\r\\n",
                                "restart\\r\\n", "********\\r\\n", "@close\\r\\n"}));
}

TEST_F(RunTest, DemoServesItsOwnRouterAndTellsThePassword) {
  SaveRouterAddress("127.0.0.9");
  ProcessResult r = Cli({"--demo", "run", "-"}, "show\nclick Cancel\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string told = "its password is ";
  const std::size_t at = r.err.find(told);
  ASSERT_NE(at, std::string::npos) << r.err;
  const std::string password =
      r.err.substr(at + told.size(), r.err.find('\n', at) - at - told.size());
  EXPECT_FALSE(password.empty());
  const std::string on = "demo router on ";
  const std::size_t port = r.err.find(on);
  ASSERT_NE(port, std::string::npos) << r.err;
  const std::string where =
      r.err.substr(port + on.size(), r.err.find(';', port) - port - on.size());
  // The saved address is not read: the demo's settings live in memory. The
  // hint says the password and where the connections go; the password box
  // holds it already.
  EXPECT_EQ(r.out,
            "dialog Log In\n" +
                LoginForm(std::string(password.size(), '*'), "192.168.1.1",
                          "Demo router password: " + password + "\\nConnections go to " + where) +
                "end Log In\n");

  // So a script logs in with OK alone.
  r = Cli({"--demo", "run", "-"}, "click OK\npage \"Route Table\"\nshow\nclose\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("dialog Log In\nend Log In\nform Route Table\n")) << r.out;
}

// --preview and --dry-run: a change's commands are printed before anything is
// sent; Cancel (and every dry run) sends nothing that writes, Send sends
// exactly the lines listed.
TEST_F(RunTest, PreviewAndDryRunShowTheCommandsBeforeAnythingIsSent) {
  StartSim();
  const std::string add = kLogin +
                          "page \"Route Table\"\nset label lab\nset destination 10.2.0.0\n"
                          "set nextHop 192.168.1.253\nset netmask 255.255.0.0\nclick add\n";
  const std::string command = "command ip route add lab 10.2.0.0 192.168.1.253 ff:ff:0:0 1 0 \\r\\n";
  struct Case {
    const char* name;
    std::vector<std::string> flags;
    std::string answer;
    bool sent;
  };
  const Case cases[] = {
      {"a dry run", {"--dry-run"}, "", false},
      {"a preview cancelled", {"--preview"}, "click Cancel\n", false},
      {"a preview sent", {"--preview"}, "click Send\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.flags;
    for (const char* a : {"--connect-to", "", "--transcript", "", "run", "-"}) args.push_back(a);
    args[c.flags.size() + 1] = simConnectTo();
    args[c.flags.size() + 3] = transcript().string();
    // The sent case answers the save on close's preview too.
    const ProcessResult r =
        Cli(args, add + c.answer + "close\n" + (c.sent ? "click Send\n" : ""));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("dialog Commands to Send\n" + command + "\n"), std::string::npos) << r.out;
    const std::vector<std::string> sent = SentRecords(transcript());
    const bool added = std::find(sent.begin(), sent.end(),
                                 command.substr(8)) != sent.end();
    EXPECT_EQ(added, c.sent) << r.out;
    // Nothing changed, nothing to save at Close.
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "config save\\r\\n") != sent.end(), c.sent);
  }
  // exec and save send what the user typed: nothing to preview.
  for (const char* command : {"exec", "save"}) {
    std::vector<std::string> args = {"--dry-run", "--connect-to", simConnectTo(), command};
    if (std::string(command) == "exec") args.push_back("version");
    const ProcessResult r = Cli(args);
    EXPECT_EQ(r.exitCode, 2) << command;
    EXPECT_NE(r.err.find("--dry-run is for restore, run and the interactive prompt"),
              std::string::npos)
        << r.err;
  }
}

}  // namespace
}  // namespace quorvik::e2e

// quorvik-cli as scripts use it, against quorvik-router-sim over loopback:
// the exit statuses each provoked as a script would meet it, the --json
// records of a whole console run read back with a JSON parser, and a JSON
// snapshot restored.
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "tests/e2e_fixture.h"

namespace quorvik::e2e {
namespace {

using Json = nlohmann::ordered_json;

class ScriptingTest : public CliTest {
 protected:
  void SetUp() override { WriteFile(file("password"), std::string(kPassword) + "\n"); }
  // The console's run takes its password in the script's Log In dialog.
  std::vector<std::string> Args(const std::string& connectTo, std::vector<std::string> tail) {
    std::vector<std::string> args{"--connect-to", connectTo, "--pace", "prompt"};
    if (tail.empty() || tail[0] != "run") {
      args.insert(args.end(), {"--password-file", file("password").string()});
    }
    args.insert(args.end(), tail.begin(), tail.end());
    return args;
  }
};

// Every line of the output as a JSON record; the test fails on one that is not.
std::vector<Json> Records(const std::string& out) {
  std::vector<Json> records;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    Json record = Json::parse(line, nullptr, false);
    EXPECT_TRUE(record.is_object() && record.contains("record")) << line;
    records.push_back(std::move(record));
  }
  return records;
}

constexpr char kLogin[] = "set Password: s3cret\nclick OK\n";
constexpr char kRouteAdd[] =
    "page \"Route Table\"\nset label lab\nset destination 10.2.0.0\nset nextHop 192.168.1.253\n"
    "click add\n";

TEST_F(ScriptingTest, EachExitStatusMeansOneThing) {
  struct Case {
    const char* name;
    std::vector<std::string> sim;  // the simulated router's arguments; empty: a closed port
    std::vector<std::string> command;
    std::string input;
    int status;
  };
  const Case cases[] = {
      {"exec done", {"--setup", "demo"}, {"exec", "version"}, "", 0},
      {"exec: a refused line without --fail-on-refusal",
       {"--fault", "refuse=ip route add"},
       {"exec", "ip route add lab 10.2.0.0 192.168.1.253 ff:ff:ff:0"},
       "",
       0},
      {"exec: a wrong password", {"--fault", "wrong-password"}, {"exec", "version"}, "", 1},
      {"exec: no line", {}, {"exec"}, "", 2},
      {"exec: a silent router",
       {"--fault", "silent"},
       {"exec", "--timeout", "0.2", "version"},
       "",
       3},
      {"exec --fail-on-refusal",
       {"--fault", "refuse=ip route add"},
       {"exec", "--fail-on-refusal", "ip route add lab 10.2.0.0 192.168.1.253 ff:ff:ff:0",
        "version"},
       "",
       5},
      {"exec: a closed port", {}, {"exec", "version"}, "", 6},
      {"save: a closed port", {}, {"save"}, "", 6},
      {"snapshot: a wrong password", {"--fault", "wrong-password"}, {"snapshot"}, "", 1},
      {"snapshot: a closed port", {}, {"snapshot"}, "", 6},
      {"run done", {"--setup", "demo"}, {"run", "-"}, std::string(kLogin) + "close\n", 0},
      {"run: a script error after a login",
       {"--setup", "demo"},
       {"run", "-"},
       std::string(kLogin) + "bogus\n",
       2},
      {"run: a question with no answer",
       {"--setup", "demo"},
       {"run", "-"},
       std::string(kLogin) + "page \"Route Table\"\nclick \"Remove All\"\n",
       4},
      {"run: a refused Route Add, and the run goes on",
       {"--fault", "refuse=ip route add"},
       {"run", "-"},
       std::string(kLogin) + kRouteAdd + "page SNMP\nclose\n",
       5},
      {"run: a wrong password, then the end",
       {"--fault", "wrong-password"},
       {"run", "-"},
       kLogin,
       1},
      {"run: a wrong password, then a script error",
       {"--fault", "wrong-password"},
       {"run", "-"},
       std::string(kLogin) + "page SNMP\n",
       1},
      {"run: a closed port", {}, {"run", "-"}, kLogin, 6},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<RefusingPort> closed;
    std::unique_ptr<sim::SimProcess> router;
    std::string connectTo;
    if (c.sim.empty()) {
      closed.emplace();
      connectTo = closed->connectTo();
    } else {
      // Each router in a folder of its own, for its port file.
      const std::filesystem::path dir = file("sim" + std::to_string(++n));
      std::filesystem::create_directories(dir);
      std::vector<std::string> args{"--password", kPassword};
      args.insert(args.end(), c.sim.begin(), c.sim.end());
      router = std::make_unique<sim::SimProcess>(QUORVIK_ROUTER_SIM, dir, args);
      ASSERT_TRUE(router->running());
      connectTo = router->connectTo();
    }
    const ProcessResult r = Cli(Args(connectTo, c.command), c.input);
    EXPECT_EQ(r.exitCode, c.status) << r.out << r.err;
  }
}

TEST_F(ScriptingTest, HelpGivesTheTableOfExitStatuses) {
  const ProcessResult r = Cli({"--help"});
  ASSERT_EQ(r.exitCode, 0);
  for (const char* line :
       {"  1  the router refused the password\n", "  5  the router refused a change",
        "  6  the router could not be reached"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
}

// A restore stops at a change the router refuses: that is its status 3.
TEST_F(ScriptingTest, ARestoreStoppedByARefusalIsStatusThree) {
  StartSim({"--setup", "demo", "--fault", "refuse=ip route delete"});
  ProcessResult r =
      Cli(Args(simConnectTo(), {"snapshot", file("before.json").string(), "--format", "json"}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = Cli(Args(simConnectTo(), {"exec", "ip route add lab 10.2.0.0 192.168.1.253 ff:ff:ff:0"}));
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  r = Cli(Args(simConnectTo(), {"restore", file("before.json").string()}));
  EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
}

TEST_F(ScriptingTest, EveryRecordOfAWholeConsoleRunIsAJsonObject) {
  StartSim({"--setup", "demo"});
  const std::string script = std::string(kLogin) +
                             "show\n"
                             "page \"Route Table\"\n"
                             "click add\n"  // empty fields: a box
                             "answer no\n"
                             "click \"Remove All\"\n" +
                             "set label lab\nset destination 10.2.0.0\nset nextHop 192.168.1.253\n"
                             "click add\n"
                             "tick\n"
                             "page \"Line Configuration\"\n"
                             "click Apply\n"  // its preview holds notes
                             "page \"DSL Monitoring\"\n"
                             "click \"History...\"\n"
                             "answer file " +
                             file("saved.txt").string() +
                             "\n"
                             "menu 48\n"
                             "menu 16\n"
                             "close\n"
                             "close\n";
  ProcessResult r =
      Cli({"--json", "--dry-run", "--connect-to", simConnectTo(), "--pace", "prompt", "run", "-"},
          script);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  std::set<std::string> kinds;
  for (const Json& record : Records(r.out)) kinds.insert(record.value("record", ""));
  EXPECT_EQ(kinds, (std::set<std::string>{"dialog", "end", "form", "box", "ask", "command", "note",
                                          "click", "chart", "file", "wait"}));
  const std::vector<Json> records = Records(r.out);
  const auto first = [&](const std::string& kind) {
    for (const Json& record : records) {
      if (record["record"] == kind) return record;
    }
    return Json();
  };
  EXPECT_EQ(first("ask")["answer"], false);
  EXPECT_EQ(first("command")["line"],
            "ip route add lab 10.2.0.0 192.168.1.253 ff:ff:ff:0 1 0 \r\n");
  EXPECT_EQ(first("file")["chosen"], file("saved.txt").string());
  EXPECT_EQ(first("form")["caption"], "General");

  // A Route Add and an SNMP Add the router took: a record each (a write
  // community, also a login password, masked).
  r = Cli({"--json", "--connect-to", simConnectTo(), "--pace", "prompt", "run", "-"},
          std::string(kLogin) + kRouteAdd +
              "page SNMP\nclick Write\nset Community: private\nclick Add\nclose\n");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  std::vector<Json> added;
  for (const Json& record : Records(r.out)) {
    if (record["record"] == "added") added.push_back(record);
  }
  ASSERT_EQ(added.size(), 2u) << r.out;
  EXPECT_EQ(added[0], Json::parse(R"({"record":"added","page":"Route Table","row":{"Label":"lab",
      "Dest IP":"10.2.0.0","Next Hop":"192.168.1.253","Mask":"ff:ff:ff:0"}})"));
  EXPECT_EQ(added[1], Json::parse(R"({"record":"added","page":"SNMP","row":{"Access Right":"Write",
      "Community":"********","IP Address":""}})"));
  r = Cli({"--connect-to", simConnectTo(), "--pace", "prompt", "run", "-"},
          std::string(kLogin) +
              "page \"Route Table\"\nset label lab4\nset destination 10.4.0.0\n"
              "set nextHop 192.168.1.253\nclick add\nclose\n");
  EXPECT_NE(r.out.find("\nadded Route Table: lab4 | 10.4.0.0 | 192.168.1.253 | ff:ff:ff:0\n"),
            std::string::npos)
      << r.out;

  // The records a run against no router shows, and those of exec.
  RefusingPort closed;
  r = Cli({"--json", "--connect-to", closed.connectTo(), "run", "-"}, kLogin);
  EXPECT_EQ(r.exitCode, 6);
  const std::vector<Json> notice = Records(r.out);
  ASSERT_EQ(notice.size(), 3u) << r.out;
  EXPECT_EQ(notice[1]["record"], "notice");
  EXPECT_EQ(notice[1]["caption"], "Possible Errors");
  EXPECT_EQ(notice[1]["lines"].size(), 3u);

  r = Cli(Args(simConnectTo(), {"--json", "exec", "version", "ip route"}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<Json> replies = Records(r.out);
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0], Json::parse(R"({"record":"reply","line":"version",
      "text":"Quorvik Router Version 4.1.7 build 2611",
      "raw":"version\r\nQuorvik Router Version 4.1.7 build 2611\r\n> "})"));
  // The listing's lines, without the echo and the prompt.
  EXPECT_EQ(replies[1]["text"],
            "route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 cost 1 timeout 0\r\n"
            "route add lab 10.2.0.0 192.168.1.253 ff:ff:ff:0 cost 1 timeout 0\r\n"
            "route add lab4 10.4.0.0 192.168.1.253 ff:ff:ff:0 cost 1 timeout 0");
}

TEST_F(ScriptingTest, AJsonSnapshotRestoredOntoAnUnchangedRouterSendsNothing) {
  StartSim({"--setup", "demo"});
  const std::string snapshot = file("router.json").string();
  ProcessResult r = Cli(Args(simConnectTo(), {"--transcript", transcript().string(), "snapshot",
                                              "--format", "json", snapshot}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> reads = SentRecords(transcript());
  const Json json = Json::parse(ReadFile(snapshot));
  EXPECT_EQ(json["Route Table"],
            Json::parse(R"([{"Label":"office","Dest IP":"10.1.0.0","Next Hop":"192.168.1.254",
                              "Mask":"ff:ff:0:0"}])"));
  EXPECT_EQ(json["Line Configuration"]["Password"], "********");

  r = Cli(Args(simConnectTo(), {"--transcript", transcript().string(), "restore", snapshot}));
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  // Every line the restore sent is one the snapshot's own reading sent.
  const std::set<std::string> readLines(reads.begin(), reads.end());
  for (const std::string& sent : SentRecords(transcript())) {
    EXPECT_TRUE(readLines.count(sent)) << sent;
  }

  // diff takes either form: the JSON snapshot and a text one of the same router.
  r = Cli(Args(simConnectTo(), {"snapshot"}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  WriteFile(file("router.txt"), r.out);
  r = Cli({"diff", snapshot, file("router.txt").string()});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  r = Cli({"diff", "--format", "json", snapshot, file("router.txt").string()});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "{}\n");

  // A JSON file that is not a snapshot names its line; restore exits 2.
  WriteFile(file("bad.json"), "{\n  \"About\": {\n    \"Firmware version\": 4\n  }\n}\n");
  r = Cli(Args(simConnectTo(), {"restore", file("bad.json").string()}));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("line 3 [About] \"Firmware version\" is no text"), std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace quorvik::e2e

// quorvik-router-sim: the simulated ADSL router served over TCP, on
// loopback unless told otherwise. Prints "listening on HOST:PORT" once it
// listens and runs until SIGINT or SIGTERM.
#include <arpa/inet.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "sim/router_setups.h"
#include "sim/sim_options.h"
#include "sim/sim_router.h"
#include "sim/sim_server.h"
#include "sim/state_file.h"

namespace {

using quorvik::sim::AddFault;
using quorvik::sim::SimOptions;

constexpr int kUsageError = 2;
constexpr int kServeError = 1;

struct ListenAddress {
  std::string host;
  std::uint16_t port = 0;
  bool loopback = false;
};

// "HOST:PORT" with a dotted-quad host and a port 0..65535.
std::optional<ListenAddress> ParseListen(const std::string& text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 == text.size() || text.size() - colon > 6) {
    return std::nullopt;
  }
  ListenAddress address;
  address.host = text.substr(0, colon);
  unsigned long port = 0;
  for (char c : text.substr(colon + 1)) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + static_cast<unsigned long>(c - '0');
  }
  if (port > 65535) return std::nullopt;
  address.port = static_cast<std::uint16_t>(port);
  in_addr parsed{};
  if (::inet_pton(AF_INET, address.host.c_str(), &parsed) != 1) return std::nullopt;
  address.loopback = (ntohl(parsed.s_addr) >> 24) == 127;
  return address;
}

bool HasControlCharacters(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

std::optional<std::string> ReadPasswordFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string line;
  if (!file || !std::getline(file, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "quorvik-router-sim: a simulated ADSL router speaking the router's command-line\n"
      "dialogue over TCP, for tests and the demo. Listens on loopback only unless\n"
      "--allow-remote is given. Runs until SIGINT or SIGTERM.",
      "quorvik-router-sim"};
  bool version = false;
  std::string listen = "127.0.0.1:2323";
  std::string portFile;
  std::string password = SimOptions{}.password;
  std::string passwordFile;
  std::string stateFile;
  std::vector<std::string> faultNames;
  std::string setUp = "factory";
  bool allowRemote = false;
  SimOptions options;
  options.keepReceived = false;

  app.add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free port")
      ->type_name("HOST:PORT")
      ->capture_default_str();
  app.add_option("--port-file", portFile, "write the port number to FILE once listening")
      ->type_name("FILE");
  auto* passwordOption =
      app.add_option("--password", password, "the login password (the factory one when not given)")
          ->type_name("PASSWORD");
  app.add_option("--password-file", passwordFile,
                 "read the login password from the first line of FILE")
      ->type_name("FILE")
      ->excludes(passwordOption);
  app.add_option("--state", stateFile, "keep the saved configuration in FILE between runs")
      ->type_name("FILE");
  app.add_option("--setup", setUp,
                 "the configuration to start from when no state file is read: factory, demo "
                 "(PPPoE over 8/35 with NAT, two inbound rules, a DHCP server, a static route "
                 "and two SNMP communities) or multi-pvc (eight PVCs)")
      ->type_name("SETUP")
      ->check(CLI::IsMember({"factory", "demo", "multi-pvc"}))
      ->capture_default_str();
  app.add_option("--fault", faultNames,
                 "inject a fault (repeatable): silent, drop, split, garbage, crlf-echo, "
                 "wrong-password, line-down, negotiate, byte-prompt, cr-nul, refusal-prompt, "
                 "close-mid-reply, big-listing, or refuse=PREFIX (lines starting with PREFIX "
                 "are answered \"ERROR: refused\")")
      ->type_name("FAULT")
      ->check([](const std::string& spec) {
        SimOptions scratch;
        return AddFault(spec, scratch) ? std::string() : "unknown fault '" + spec + "'";
      });
  app.add_option("--restart-down-ms", options.restartDownMs,
                 "how long connections are refused after \"restart\"")
      ->capture_default_str();
  app.add_option("--drop-after", options.dropAfterLines,
                 "with --fault drop: command lines answered before the connection drops")
      ->capture_default_str();
  app.add_option("--firmware-version", options.firmwareVersion,
                 "the version \"version\" prints (one word)")
      ->capture_default_str();
  app.add_option("--seed", options.seed, "seed of the line's drift and of the faults' pieces")
      ->capture_default_str();
  app.add_flag("--telnet", options.telnet,
               "for a person's Telnet client (telnet 127.0.0.1 2323): offer WILL ECHO and WILL "
               "SUPPRESS-GO-AHEAD at connect, and echo what is typed as it comes (never the "
               "password)");
  app.add_flag("--allow-remote", allowRemote, "allow listening on a non-loopback address");
  app.add_flag("--version", version, "print the version and exit");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : kUsageError;
  }
  if (version) {
    std::cout << "quorvik-router-sim " << QUORVIK_VERSION << '\n';
    return 0;
  }

  const std::optional<ListenAddress> address = ParseListen(listen);
  if (!address) {
    std::cerr << "quorvik-router-sim: --listen wants HOST:PORT with a dotted-quad host, not '"
              << listen << "'\n";
    return kUsageError;
  }
  if (!address->loopback && !allowRemote) {
    std::cerr << "quorvik-router-sim: " << address->host
              << " is not a loopback address; give --allow-remote to listen there\n";
    return kUsageError;
  }
  if (!passwordFile.empty()) {
    const std::optional<std::string> fromFile = ReadPasswordFile(passwordFile);
    if (!fromFile) {
      std::cerr << "quorvik-router-sim: cannot read the password file " << passwordFile << "\n";
      return kUsageError;
    }
    password = *fromFile;
  }
  if (HasControlCharacters(password)) {
    std::cerr << "quorvik-router-sim: the password must not hold control characters\n";
    return kUsageError;
  }
  if (options.firmwareVersion.empty() || options.firmwareVersion.find(' ') != std::string::npos ||
      HasControlCharacters(options.firmwareVersion)) {
    std::cerr << "quorvik-router-sim: --firmware-version must be one word\n";
    return kUsageError;
  }
  options.password = password;
  for (const std::string& spec : faultNames) AddFault(spec, options);
  if (!stateFile.empty()) options.stateFile = stateFile;

  // Signals are taken by sigwait below; every thread started later inherits
  // the mask, so none of them is interrupted by one.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  quorvik::SystemClock clock;
  quorvik::sim::RouterState start = quorvik::sim::DefaultRouterState();
  if (setUp == "demo") start = quorvik::sim::DemoRouterState();
  if (setUp == "multi-pvc") start = quorvik::sim::MultiplePvcRouterState();
  quorvik::sim::SimRouter router(options, clock, std::move(start));
  quorvik::sim::SimServer server(router);
  if (!server.Listen(address->host, address->port)) {
    std::cerr << "quorvik-router-sim: cannot listen on " << listen << "\n";
    return kServeError;
  }
  server.Start();
  const std::string port = std::to_string(server.port());
  if (!portFile.empty() && !quorvik::sim::WriteFileAtomically(portFile, port + "\n")) {
    std::cerr << "quorvik-router-sim: cannot write the port file " << portFile << "\n";
    server.Stop();
    return kServeError;
  }
  std::cout << "listening on " << address->host << ":" << port << std::endl;

  int received = 0;
  sigwait(&signals, &received);
  server.Stop();
  return 0;
}

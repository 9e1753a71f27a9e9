// The DHCP server and DNS relay family.
//
// The DHCP server is configured as one subnet block, line by line:
// "dhcpserver config flush" empties the lines being collected, each
// "dhcpserver config add LINE" adds one, "dhcpserver config confirm" makes
// them the server's configuration (an empty set removes the server), and
// "dhcpserver reset" restarts the server with it. The lines a block may
// hold, in this order:
//   allow unknown-clients;
//   subnet NETWORK netmask MASK
//   {
//   range START END;
//   option subnet-mask MASK;
//   option routers GATEWAY;
//   option domain-name-servers PRIMARY[,SECONDARY];
//   max-lease-time SECONDS;
//   }
// "dhcpserver config" lists the confirmed lines one per line, their words
// joined by single spaces and never indented, so the console finds the
// network ID at word 2 and the mask at word 4 of the "netmask" line, the
// range at words 2 and 3 of the "range" line, the gateway at word 3 of the
// "routers" line, the DNS servers at word 3 of the "domain-name-server"
// line and the lease at word 2 of the "max-lease-time" line. Nothing else
// the family prints holds one of those keys.
//
// The DNS relay relays to a static server ("dnsrelay server ADDRESS") or,
// after "dnsrelay config reset", to none: "dnsrelay status" then says
// "discovery incomplete"; with a server it prints "DNS server address is
// ADDRESS" (the address at word 5).
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/families.h"

namespace quorvik::sim {
namespace {

constexpr const char* kListingHeader = "DHCP server configuration:";

bool IsOctet(std::string_view text) {
  if (text.empty() || text.size() > 3) return false;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value <= 255;
}

bool IsDottedQuad(std::string_view text) {
  int fields = 0;
  for (;;) {
    const std::size_t dot = text.find('.');
    if (!IsOctet(text.substr(0, dot))) return false;
    ++fields;
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return fields == 4;
}

// The word without its ";"; false when it does not end with one.
bool Terminated(const std::string& word, std::string& value) {
  if (word.size() < 2 || word.back() != ';') return false;
  value = word.substr(0, word.size() - 1);
  return true;
}

bool IsLeaseSeconds(const std::string& text) {
  std::int32_t seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  return error == std::errc() && end == text.data() + text.size() && seconds >= 0;
}

// One line of a subnet block, checked word by word.
bool IsBlockLine(const std::vector<std::string>& w) {
  std::string value;
  if (w.size() == 1) return w[0] == "{" || w[0] == "}";
  if (w.size() == 2 && w[0] == "allow") return w[1] == "unknown-clients;";
  if (w.size() == 2 && w[0] == "max-lease-time") {
    return Terminated(w[1], value) && IsLeaseSeconds(value);
  }
  if (w.size() == 4 && w[0] == "subnet") {
    return IsDottedQuad(w[1]) && w[2] == "netmask" && IsDottedQuad(w[3]);
  }
  if (w.size() == 3 && w[0] == "range") {
    return IsDottedQuad(w[1]) && Terminated(w[2], value) && IsDottedQuad(value);
  }
  if (w.size() == 3 && w[0] == "option" && Terminated(w[2], value)) {
    if (w[1] == "subnet-mask" || w[1] == "routers") return IsDottedQuad(value);
    if (w[1] == "domain-name-servers") {
      const std::size_t comma = value.find(',');
      if (comma == std::string::npos) return IsDottedQuad(value);
      return IsDottedQuad(value.substr(0, comma)) && IsDottedQuad(value.substr(comma + 1));
    }
  }
  return false;
}

// A set of lines the server can run: nothing at all, or allow lines, one
// subnet line and its braced block.
bool IsWholeBlock(const std::vector<std::string>& lines) {
  if (lines.empty()) return true;
  std::size_t i = 0;
  while (i < lines.size() && lines[i].starts_with("allow ")) ++i;
  if (i + 2 >= lines.size() || !lines[i].starts_with("subnet ") || lines[i + 1] != "{" ||
      lines.back() != "}") {
    return false;
  }
  for (std::size_t j = i + 2; j + 1 < lines.size(); ++j) {
    if (lines[j] == "{" || lines[j] == "}" || lines[j].starts_with("subnet ") ||
        lines[j].starts_with("allow ")) {
      return false;
    }
  }
  return true;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

void Listing(CommandContext& context, const CommandArgs& args) {
  if (!args.words.empty()) {
    context.Print("ERROR: unknown dhcpserver config command '" + args.rest + "'");
    return;
  }
  context.Print(kListingHeader);
  if (context.state.dhcp.lines.empty()) context.Print("no subnet configured");
  for (const std::string& line : context.state.dhcp.lines) context.Print(line);
}

void Add(CommandContext& context, const CommandArgs& args) {
  if (!IsBlockLine(args.words)) {
    context.Print("ERROR: not a DHCP server line: '" + args.rest + "'");
    return;
  }
  context.state.dhcp.pending.push_back(Joined(args.words));
}

void Flush(CommandContext& context, const CommandArgs&) {
  context.state.dhcp.pending.clear();
}

void Confirm(CommandContext& context, const CommandArgs&) {
  DhcpServerConfig& dhcp = context.state.dhcp;
  if (!IsWholeBlock(dhcp.pending)) {
    context.Print("ERROR: the DHCP server lines do not make one subnet block");
    return;
  }
  dhcp.lines = std::move(dhcp.pending);
  dhcp.pending.clear();
  context.Print("DHCP server configuration confirmed");
}

void Reset(CommandContext& context, const CommandArgs&) {
  context.Print(context.state.dhcp.lines.empty() ? "DHCP server stopped" : "DHCP server restarted");
}

void RelayStatus(CommandContext& context, const CommandArgs&) {
  const std::string& server = context.state.dnsRelay.server;
  if (server.empty()) {
    context.Print("DNS relay: no static server, discovery incomplete");
    return;
  }
  context.Print("DNS relay: static server");
  context.Print("DNS server address is " + server);
}

void RelayServer(CommandContext& context, const CommandArgs& args) {
  if (args.words.size() != 1 || !IsDottedQuad(args.words[0])) {
    context.Print("ERROR: dnsrelay server needs one address");
    return;
  }
  context.state.dnsRelay.server = args.words[0];
  context.Print("DNS relay server set to " + args.words[0]);
}

void RelayReset(CommandContext& context, const CommandArgs&) {
  context.state.dnsRelay.server.clear();
  context.Print("DNS relay configuration reset");
}

void SaveDhcp(const RouterState& state, std::vector<std::string>& lines) {
  lines.push_back("dhcpserver config flush");
  for (const std::string& line : state.dhcp.lines) lines.push_back("dhcpserver config add " + line);
  lines.push_back("dhcpserver config confirm");
  lines.push_back("dnsrelay config reset");
  if (!state.dnsRelay.server.empty()) lines.push_back("dnsrelay server " + state.dnsRelay.server);
}

}  // namespace

void AddDhcpFamily(CommandRegistry& registry) {
  registry.Add("dhcpserver config", Listing);
  registry.Add("dhcpserver config add", Add);
  registry.AddWithoutWords("dhcpserver config flush", Flush);
  registry.AddWithoutWords("dhcpserver config confirm", Confirm);
  registry.AddWithoutWords("dhcpserver reset", Reset);
  registry.AddWithoutWords("dnsrelay status", RelayStatus);
  registry.Add("dnsrelay server", RelayServer);
  registry.AddWithoutWords("dnsrelay config reset", RelayReset);
  registry.AddSaver(SaveDhcp);
}

}  // namespace quorvik::sim

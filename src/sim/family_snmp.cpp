// The SNMP access family: the router's communities, each with read or
// write access and optionally one authorised address.
//
//   "ip snmp access read|write NAME [ADDRESS]"  adds the entry, or changes
//                                               the access of the entry
//                                               with that name and address
//   "ip snmp access delete NAME [ADDRESS]"      removes that entry
//   "ip snmp access flush"                      removes them all
//   "snmp access list"                          one line per entry:
//                                               "access write NAME[ ADDRESS]"
// A name is 1 to 23 printable ASCII characters without spaces or ">" (the
// router prints none but its prompt). A write community is also accepted
// as the Telnet login password.
#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "sim/families.h"

namespace quorvik::sim {
namespace {

constexpr std::size_t kNameMax = 23;

bool IsName(std::string_view name) {
  if (name.empty() || name.size() > kNameMax) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f && c != '>';
  });
}

bool IsAddress(std::string_view text) {
  int fields = 0;
  for (;;) {
    const std::size_t dot = text.find('.');
    const std::string_view field = text.substr(0, dot);
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || field.size() > 3 || error != std::errc() ||
        end != field.data() + field.size() || value > 255) {
      return false;
    }
    ++fields;
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return fields == 4;
}

// NAME [ADDRESS] from the words; false (with the error printed) when they
// are not that.
bool Entry(CommandContext& context, const CommandArgs& args, SnmpCommunity& entry) {
  if (args.words.empty() || args.words.size() > 2) {
    context.Print("ERROR: give a community name and at most one address");
    return false;
  }
  if (!IsName(args.words[0])) {
    context.Print("ERROR: a community name has 1 to 23 printable characters, no spaces");
    return false;
  }
  if (args.words.size() == 2 && !IsAddress(args.words[1])) {
    context.Print("ERROR: not an address: '" + args.words[1] + "'");
    return false;
  }
  entry.name = args.words[0];
  entry.address = args.words.size() == 2 ? args.words[1] : "";
  return true;
}

auto SameEntry(const SnmpCommunity& entry) {
  return [&entry](const SnmpCommunity& c) {
    return c.name == entry.name && c.address == entry.address;
  };
}

void Set(CommandContext& context, const CommandArgs& args, bool write) {
  SnmpCommunity entry;
  if (!Entry(context, args, entry)) return;
  entry.write = write;
  auto& list = context.state.snmp;
  const auto found = std::find_if(list.begin(), list.end(), SameEntry(entry));
  if (found != list.end()) {
    found->write = write;
  } else {
    list.push_back(entry);
  }
}

void Delete(CommandContext& context, const CommandArgs& args) {
  SnmpCommunity entry;
  if (!Entry(context, args, entry)) return;
  auto& list = context.state.snmp;
  const auto found = std::find_if(list.begin(), list.end(), SameEntry(entry));
  if (found == list.end()) {
    context.Print("ERROR: no such community");
    return;
  }
  list.erase(found);
}

void List(CommandContext& context, const CommandArgs&) {
  for (const SnmpCommunity& c : context.state.snmp) {
    context.Print(std::string(c.write ? "access write " : "access read ") + c.name +
                  (c.address.empty() ? "" : " " + c.address));
  }
}

void SaveSnmp(const RouterState& state, std::vector<std::string>& lines) {
  lines.push_back("ip snmp access flush");
  for (const SnmpCommunity& c : state.snmp) {
    lines.push_back(std::string(c.write ? "ip snmp access write " : "ip snmp access read ") +
                    c.name + (c.address.empty() ? "" : " " + c.address));
  }
}

}  // namespace

bool IsWriteCommunity(const RouterState& state, std::string_view password) {
  return std::any_of(state.snmp.begin(), state.snmp.end(),
                     [password](const SnmpCommunity& c) { return c.write && c.name == password; });
}

void AddSnmpFamily(CommandRegistry& registry) {
  registry.AddWithoutWords("snmp access list", List);
  registry.Add("ip snmp access read",
               [](CommandContext& c, const CommandArgs& a) { Set(c, a, false); });
  registry.Add("ip snmp access write",
               [](CommandContext& c, const CommandArgs& a) { Set(c, a, true); });
  registry.Add("ip snmp access delete", Delete);
  registry.AddWithoutWords("ip snmp access flush",
                           [](CommandContext& c, const CommandArgs&) { c.state.snmp.clear(); });
  registry.AddSaver(SaveSnmp);
}

}  // namespace quorvik::sim

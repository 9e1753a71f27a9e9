// Snapshot: the router's set-up as a text file, one section per page of
// the console, each field as the page labels and shows it.
//
//   # Quorvik snapshot of the router's set-up.
//   [Line Configuration]
//   Protocol = RFC2516 (PPPoE)
//   VPI = 8
//   Enable NAT = on
//   LAN IP Configuration = 192.168.1.1
//   Password = ********
//
//   [Inbound]
//   Interface | Port/Proto | New IP Addr = ppp_device | 80/tcp | 192.168.1.10
//
// The text, one statement a line ("\n" or "\r\n" ends a line):
//   - an empty line, or a comment: '#' as the first byte that is no space;
//   - a section header: "[" NAME "]", NAME one of kSnapshotSections, each
//     at most once;
//   - an entry, inside a section: KEY " = " VALUE, or KEY " =" for an
//     empty value. KEY is no longer than the line up to the first " = ".
// Anything else makes the text no snapshot. Entries keep their order: a
// section is a list, not a map, and a list's rows share one key.
//
// Values are written escaped, so that each is one line and survives an
// editor that trims lines: backslash, control characters and bytes above
// 0x7e as EscapeBytes writes them, a space at either end as \x20. A list
// row's cells are each escaped that way (and '|' as \x7c) and joined by
// " | "; its key is the list's column headers joined the same way.
//
// Nothing here knows a page: snapshot_form.h builds sections from forms
// and fills forms from sections.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik {

// The sections in the order a snapshot writes them: the console's pages
// and dialogs, then the About box (the firmware version).
// The sections' names: the pages' captions (the Inbound and Multiple PVC
// dialogs' as the Line page's buttons name them).
inline constexpr char kLineSection[] = "Line Configuration";
inline constexpr char kInboundSection[] = "Inbound";
inline constexpr char kMultiplePvcSection[] = "Multiple PVC";
inline constexpr char kDhcpSection[] = "DHCP";
inline constexpr char kRouteSection[] = "Route Table";
inline constexpr char kSnmpSection[] = "SNMP";
inline constexpr char kMonitorSection[] = "DSL Monitoring";
inline constexpr char kAboutSection[] = "About";
inline constexpr std::array<const char*, 8> kSnapshotSections = {
    kLineSection,  kInboundSection, kMultiplePvcSection, kDhcpSection,
    kRouteSection, kSnmpSection,    kMonitorSection,     kAboutSection};

// What a snapshot without secrets holds in place of each one. A value or
// cell that reads so is not known: a reader keeps what the router has.
inline constexpr char kSecretMask[] = "********";

// One value as the file writes it, and back.
std::string EncodeValue(std::string_view raw);
std::string DecodeValue(std::string_view text);
// A list row's cells as the file writes them, and back. DecodeCells of an
// empty text is one empty cell.
std::string EncodeCells(const std::vector<std::string>& cells);
std::vector<std::string> DecodeCells(std::string_view text);

struct SnapshotEntry {
  std::string key;
  std::string text;  // the value as the file writes it (encoded)
  bool operator==(const SnapshotEntry&) const = default;
  // "KEY = TEXT", or "KEY =" for an empty value.
  std::string Line() const;
};

struct SnapshotSection {
  std::string name;
  std::vector<SnapshotEntry> entries;
  bool operator==(const SnapshotSection&) const = default;

  void AddValue(std::string key, std::string_view raw);
  void AddRow(std::string key, const std::vector<std::string>& cells);
  // The decoded value of the first entry with the key; nullopt when none.
  std::optional<std::string> Value(std::string_view key) const;
  // The decoded cells of every entry with the key, in the file's order.
  std::vector<std::vector<std::string>> Rows(std::string_view key) const;
};

struct Snapshot {
  // Written first, each as "# " and the text; not kept by ParseSnapshot.
  std::vector<std::string> comments;
  std::vector<SnapshotSection> sections;

  const SnapshotSection* Find(std::string_view name) const;
};

// The file's text: the comments, then each section's header and entries,
// an empty line between sections. The same snapshot always gives the same
// bytes.
std::string FormatSnapshot(const Snapshot& snapshot);

// The snapshot in the text; nullopt with `error` set (naming the line) when
// the text is no snapshot, which includes a text without any section.
std::optional<Snapshot> ParseSnapshot(std::string_view text, std::string& error);

// The number (from 1) of the first line of `text` that holds a NUL byte,
// as it stands or written escaped in a value ("\x00"); 0 when none does.
// No page can send such a value: a restore refuses the file before it logs
// in.
int LineHoldingNul(std::string_view text);

// Where each section and entry of a parsed text stands: the line number
// (from 1) of each section's header and of each of its entries.
struct SnapshotPlaces {
  std::vector<int> sections;
  std::vector<std::vector<int>> entries;
};
std::optional<Snapshot> ParseSnapshot(std::string_view text, std::string& error,
                                      SnapshotPlaces* places);

// The largest file read as a snapshot.
inline constexpr std::size_t kMaxSnapshotBytes = std::size_t{16} << 20;

// Whether a section's entries mean something by their order: only the
// Multiple PVC table's (its rows become wan1, wan2, ... in that order). The
// router gives the order of its routes, SNMP communities and inbound rules
// no meaning, and a page's fields are found by their keys.
bool RowsKeepTheirOrder(std::string_view section);

// Whether one entry of the file holds what one of the router's does: the
// same key and value, where a value or a list cell that the file holds as
// kSecretMask matches whatever the router has there.
bool EntryMatches(const SnapshotEntry& want, const SnapshotEntry& have);

// Whether the router's section (as just read) already holds what the
// file's section says: entry for entry (EntryMatches), in the same order
// where the section's rows keep their order (RowsKeepTheirOrder), and
// otherwise as a multiset (a row that appears twice counts twice).
bool MatchesRouter(const SnapshotSection& file, const SnapshotSection& router);

}  // namespace quorvik

// The list pages' part of a restore: which rows go and which come, and a
// row typed into the form a page adds it from.
//
// A row is the list's cells in column order, as a snapshot holds them. A
// cell that FILE holds as kSecretMask matches any cell (a secret left out
// of the file is kept as the router has it); a row that holds one cannot
// be typed in.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ui/form.h"

namespace quorvik {

using Row = std::vector<std::string>;

// Pairs FILE's rows with the router's: what is to go and what is to come.
struct RowPlan {
  std::vector<std::size_t> remove;  // the router's rows FILE lacks, by index
  std::vector<Row> add;             // FILE rows the router lacks
};

RowPlan PlanRows(const std::vector<Row>& file, const std::vector<Row>& router);
bool HoldsMask(const Row& row);

// The Add forms: the Route Table's (label, destination, next hop, the
// list's colon-hex mask), the SNMP page's (access right, community, an
// address or none) and the Inbound dialog's (a rule on the WAN interface of
// the line's encapsulation only). False when the row cannot be typed in.
bool FillRoute(Form& form, const Row& row);
bool FillSnmp(Form& form, const Row& row);
bool FillInbound(Form& form, const Row& row, int encapsulation);

}  // namespace quorvik

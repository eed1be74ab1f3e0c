/*
 * Builds the dashed rules one dash per statement, so a screen rule appends 80 elements and a
 * printer rule 76, its line end included.
 */
#include "flash/flash_rules.h"

namespace lumivant {

namespace {
constexpr int kScreenRuleLength = 80;
constexpr int kPrinterRuleLength = 75;
}  // namespace

void AppendScreenRule(std::vector<Statement>& lines) {
  for (int i = 0; i < kScreenRuleLength; ++i) lines.push_back({{"-", SameLine}});
}

void AppendPrinterRule(std::vector<Statement>& copy) {
  for (int i = 0; i < kPrinterRuleLength; ++i) copy.push_back({{"-", SameLine}});
  copy.push_back({{"", EndLine}});
}

}  // namespace lumivant

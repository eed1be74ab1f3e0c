#include "console/shown_cells.h"

namespace lumivant {

ShownCells::Span ShownCells::Update(int row, const Row& codes) {
  Row& shown = rows_[row];
  Span span{0, kColumns};
  if (known_[row]) {
    if (shown == codes) return {};  // as most rows are at a key
    while (span.first < kColumns && shown[span.first] == codes[span.first]) ++span.first;
    while (shown[span.last - 1] == codes[span.last - 1]) --span.last;
  }
  shown = codes;
  known_[row] = true;
  return span;
}

}  // namespace lumivant

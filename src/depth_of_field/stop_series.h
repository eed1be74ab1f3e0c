#pragma once

namespace lumivant {

// Member `StopCount` (1, 2, 3, ...) of the aperture series with `RowsPerStop` members per stop:
// 2^((StopCount - 1) / (2 x RowsPerStop)), stored. One row per stop is the full-stop series
// sqrt(2^StopCount / 2) in its own order of operations; two and three rows per stop are the
// singles nearest to the half and third stops. Raises "Overflow" once a member leaves the
// single range.
float ApertureSeriesMember(float StopCount, int RowsPerStop);

}  // namespace lumivant

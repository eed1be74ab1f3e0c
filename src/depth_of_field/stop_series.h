#pragma once

#include <optional>
#include <span>

namespace lumivant {

// Member `StopCount` (1, 2, 3, ...) of the aperture series with `RowsPerStop` members per stop:
// 2^((StopCount - 1) / (2 x RowsPerStop)), stored. One row per stop is the full-stop series
// sqrt(2^StopCount / 2) in its own order of operations; two and three rows per stop are the
// singles nearest to the half and third stops. Raises "Overflow" once a member leaves the
// single range.
float ApertureSeriesMember(float StopCount, int RowsPerStop);

// The f-numbers a lens is marked with, from 1 to 128, in full, half or third stops
// (`RowsPerStop` 1, 2 or 3): 1, 1.4, 2, 2.8 ... 128; 1, 1.2, 1.4, 1.7 ...; 1, 1.1, 1.2, 1.4 ...
// Each is the single nearest to its decimal.
std::span<const float> MarkedApertureSeries(int RowsPerStop);

// The smallest marked third stop (1, 1.1, 1.2, 1.4 ... 22, 25, 29, 32 ... 128) at or above
// `Aperture` as the chart writes it, so that an f-number written "5.6" sets 5.6; nothing above
// f/128.
std::optional<float> SettableStop(float Aperture);

}  // namespace lumivant

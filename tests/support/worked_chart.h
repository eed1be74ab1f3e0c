#pragma once

// The worked chart: a 50 mm lens from f/1.8 to f/22 focused at 120 inches, as its lines read
// on the screen and on paper. Shared by the chart's unit tests and the end-to-end tests.

#include <string>
#include <vector>

namespace lumivant::testing {

// The lens line, the column heads and the rule.
inline const std::vector<std::string> kWorkedHeading = {
    "                              LENS = 50 MILLIMETERS",
    " FOC. DIST.    APERTURE      NEAR LIMIT    FAR LIMIT     HYPERFOCAL DIST.",
    std::string(80, '-'),
};

inline const std::vector<std::string> kWorkedRowsInches = {
    " 120 inches    1.8           112.7992      128.1828      1879.783 inches",
    " 120 inches    2             112.0521      129.1615      1691.804 inches",
    " 120 inches    2.828427      109.0601      133.3793      1196.286 inches",
    " 120 inches    4             105.0917      139.8374      845.9022 inches",
    " 120 inches    5.656854      99.94829      150.1165      598.1431 inches",
    " 120 inches    8             93.47827      167.5324      422.9511 inches",
    " 120 inches    11.31371      85.63833      200.4148      299.0716 inches",
    " 120 inches    16            76.55788      277.4191      211.4755 inches",
    " 120 inches    22.62742      66.57481      607.5441      149.5358 inches",
};

// The same rows with every distance divided by 12 when written; apertures unchanged.
inline const std::vector<std::string> kWorkedRowsFeet = {
    " 10 ft.        1.8           9.399935      10.6819       156.6486 ft.",
    " 10 ft.        2             9.337677      10.76345      140.9837 ft.",
    " 10 ft.        2.828427      9.088344      11.11494      99.69052 ft.",
    " 10 ft.        4             8.757638      11.65312      70.49184 ft.",
    " 10 ft.        5.656854      8.329024      12.50971      49.84526 ft.",
    " 10 ft.        8             7.789856      13.96104      35.24592 ft.",
    " 10 ft.        11.31371      7.136528      16.70123      24.92263 ft.",
    " 10 ft.        16            6.379824      23.11826      17.62296 ft.",
    " 10 ft.        22.62742      5.547901      50.62868      12.46132 ft.",
};

}  // namespace lumivant::testing

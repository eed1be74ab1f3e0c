#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line_run.h"

namespace lumivant {
namespace {

// Values no lens has, and ranges no lens can give, are refused on the command line before
// anything is worked: status 2, the argument named, nothing on standard output.
TEST(KitRefusalsTest, ValuesNoLensHas) {
  struct RefusalCase {
    Arguments arguments;
    const char* first_error_line;
  };
  const RefusalCase cases[] = {
      // A focal length or an f-number at or below 0.
      {{"dof", "0", "1.8", "22", "3"}, "lumivant dof: FOCAL \"0\": not above 0"},
      {{"dof", "-50", "1.8", "22", "3"}, "lumivant dof: FOCAL \"-50\": not above 0"},
      {{"dof", "50", "-1.8", "22", "3"}, "lumivant dof: WIDEST \"-1.8\": not above 0"},
      {{"dof", "50", "0", "22", "120"}, "lumivant dof: WIDEST \"0\": not above 0"},
      {{"dof", "50", "1.8", "0", "120"}, "lumivant dof: SMALLEST \"0\": not above 0"},
      {{"aperture", "0", "60", "120"}, "lumivant aperture: FOCAL \"0\": not above 0"},
      {{"aperture", "-.5", "60", "120"}, "lumivant aperture: FOCAL \"-.5\": not above 0"},
      {{"card", "0", "1.8", "22", "3"}, "lumivant card: FOCAL \"0\": not above 0"},
      {{"card", "50", "-2", "22", "3"}, "lumivant card: WIDEST \"-2\": not above 0"},
      {{"card", "50", "2", "0", "3"}, "lumivant card: SMALLEST \"0\": not above 0"},
      {{"blur", "0", "1.8", "2", "10", "--unit", "m"}, "lumivant blur: FOCAL \"0\": not above 0"},
      {{"blur", "50", "-1.8", "2"}, "lumivant blur: F-NUMBER \"-1.8\": not above 0"},
      {{"blur", "50", "0", "2"}, "lumivant blur: F-NUMBER \"0\": not above 0"},
      // A bad first distance of a card is refused for what it is.
      {{"card", "50", "2.8", "16", "-60"}, "lumivant card: DISTANCE \"-60\": not above 0"},
      // A distance at or inside the focal length, where no lens focuses.
      {{"blur", "50", "1.8", "50", "--unit", "mm"},
       "lumivant blur: SUBJECT \"50\": not beyond the focal length of 50 mm, where no lens can "
       "focus"},
      {{"blur", "50", "1.8", "-2", "--unit", "m"},
       "lumivant blur: SUBJECT \"-2\": not beyond the focal length of 50 mm, where no lens can "
       "focus"},
      {{"blur", "50", "1.8", "2", "0.04", "--unit", "m"},
       "lumivant blur: BACKGROUND \"0.04\": not beyond the focal length of 50 mm, where no lens "
       "can focus"},
      {{"blur", "50", "1.8", "2", "far", "--unit", "m"},
       "lumivant blur: BACKGROUND \"far\": not a number (Redo from start)"},
      {{"blur", "50", "1.8"}, "lumivant blur: expects FOCAL F-NUMBER SUBJECT [BACKGROUND]"},
      {{"blur", "50", "1.8", "2", "3", "--diffraction"},
       "lumivant blur: unknown option \"--diffraction\""},
      {{"blur", "50", "1.8", "2", "--format", "svg"},
       "lumivant blur: unknown format \"svg\" (text, csv or json)"},
      // A near limit at or beyond the far limit: f/0 or a negative f-number.
      {{"aperture", "50", "3", "1.5", "--unit", "m"},
       "lumivant aperture: NEAR \"3\" is not below FAR \"1.5\""},
      {{"aperture", "50", "2", "2"}, "lumivant aperture: NEAR \"2\" is not below FAR \"2\""},
      {{"aperture", "50", "120", "60"}, "lumivant aperture: NEAR \"120\" is not below FAR \"60\""},
      // The first argument that cannot be taken is the one named.
      {{"dof", "0", "-1", "22", "3"}, "lumivant dof: FOCAL \"0\": not above 0"},
      {{"aperture", "0", "3", "1.5"}, "lumivant aperture: FOCAL \"0\": not above 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first_error_line);
    ExpectRefused(c.arguments, 2, c.first_error_line);
  }
  // The smallest values above 0 are taken.
  EXPECT_EQ(RunLine({"aperture", "50", "1.5", "1.6", "--unit", "m"}).status, 0);
  EXPECT_EQ(RunLine({"dof", "1E-30", "1E-30", "1E-30", "3"}).status, 0);
}

}  // namespace
}  // namespace lumivant

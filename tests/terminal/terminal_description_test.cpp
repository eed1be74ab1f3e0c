/*
 * Checks how a terminal type name leads to the description used for it, and what the user is told.
 * StandInDescription is tested alone as a name lookup; ChooseTerminalType is then tested for the
 * name and description it returns, and for the error it throws when neither will do. StandInNote
 * turns such a pair into a message, or into nothing when both halves match. The cases share no
 * state, and the traces identify a failing table row.
 */
#include "terminal/terminal_description.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace lumivant {
namespace {

TEST(TerminalDescriptionTest, OnlyTheXtermFamilyHasAStandIn) {
  struct Case {
    const char* type;
    std::optional<std::string> stand_in;
  };
  // The prefix must end at a hyphen or at the end of the name, and case counts: "xterm-direct"
  // matches, "xterms" and "XTERM-kitty" do not.
  const Case cases[] = {
      {"xterm-kitty", "xterm-256color"},
      {"xterm-ghostty", "xterm-256color"},
      {"xterm", "xterm-256color"},
      {"xterm-direct", "xterm-256color"},
      {"xterms", std::nullopt},
      {"XTERM-kitty", std::nullopt},
      {"rxvt-unicode-256color", std::nullopt},
      {"tmux-256color", std::nullopt},
      {"vt100", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(StandInDescription(c.type), c.stand_in);
  }
}

// The descriptions of xterm-256color and vt100 come with every ncurses installation.
TEST(TerminalDescriptionTest, TheTypesOwnDescriptionOrTheStandInIsChosen) {
  struct Case {
    const char* term;
    const char* description;
  };
  const Case cases[] = {
      {"xterm-256color", "xterm-256color"},
      {"vt100", "vt100"},
      {"xterm-no-such-variant", "xterm-256color"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const TerminalType type = ChooseTerminalType(c.term, -1);
    EXPECT_EQ(type.name, c.term);
    EXPECT_EQ(type.description, c.description);
  }
}

TEST(TerminalDescriptionTest, NoTypeToUseIsRefusedWithAMessageThatSaysWhy) {
  struct Case {
    const char* term;  // null: TERM is not set
    const char* message;
  };
  // In the last case the bytes C2 9B, UTF-8 for the control U+009B, must come out as the single
  // escape \x9b.
  const Case cases[] = {
      {nullptr, "lumivant: TERM is not set, so the terminal type is unknown"},
      {"", "lumivant: TERM is empty, so the terminal type is unknown"},
      {"no-such-terminal", "lumivant: cannot use the terminal type \"no-such-terminal\""},
      {"no\x7f\xc2\x9b"
       "2J",
       "lumivant: cannot use the terminal type \"no\\x7f\\x9b2J\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      ChooseTerminalType(c.term, -1);
      // Reached only if nothing was thrown; the failure is non-fatal, so later cases still run.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(TerminalDescriptionTest, TheNoteNamesTheTypeAndItsStandInOnlyWhenOneWasUsed) {
  EXPECT_EQ(StandInNote({"xterm-kitty", "xterm-256color"}),
            "lumivant: the terminal type \"xterm-kitty\" has no terminal description here; "
            "\"xterm-256color\" was used in its place\n");
  EXPECT_EQ(StandInNote({"xterm-256color", "xterm-256color"}), "");
  // Here 9B stands alone, which is not valid UTF-8, yet is escaped alike. The literal is split
  // because a hex escape would also take in the digit 2.
  EXPECT_EQ(StandInNote({"xterm-\x9b"
                         "2J",
                         "xterm-256color"}),
            "lumivant: the terminal type \"xterm-\\x9b2J\" has no terminal description here; "
            "\"xterm-256color\" was used in its place\n");
}

}  // namespace
}  // namespace lumivant

#include "console/keyboard.h"

#include <chrono>
#include <cstdint>
#include <utility>

#include "console/entry_display.h"
#include "console/entry_editor.h"
#include "console/entry_reader.h"
#include "console/error.h"

namespace lumivant {

namespace {

// Long enough for the user to see "*Break*" before a key that was already on its way is
// thrown away.
constexpr std::chrono::milliseconds kBreakPause{500};

// Character for character: a prompt is never moved to a new line to fit, it runs on.
void WriteCharacters(Screen& screen, std::string_view text) {
  for (char c : text) screen.PutCharacter(static_cast<std::uint8_t>(c));
}

CursorShape CursorFor(const EntryState& state) {
  return state.insert_mode ? CursorShape::HalfBlock : CursorShape::Underline;
}

bool IsBreakKey(Key key) {
  return key == Key::Character(kCtrlC) || key.extended == ExtendedKey::CtrlBreak;
}

// The user's way out of the program: "*Break*" at the screen cursor, then, after the pause in
// which a key already on its way is thrown away, one key and status 0.
[[noreturn]] void EndAtBreak(Context& context) {
  Screen& screen = context.screen;
  WriteCharacters(screen, "*Break*");
  screen.NewLine();
  WriteCharacters(screen, "Hit any key to return to system");
  context.terminal.Show(screen);
  context.terminal.Pause(kBreakPause);
  context.terminal.DiscardTypeAhead();
  context.terminal.ReadKey(screen, CursorShape::Hidden);
  screen.NewLine();
  context.terminal.Show(screen);
  throw ProgramExit{0};
}

// Writes the prompt, lets the user edit an entry until Enter and starts the line below the
// one the cursor stood on. Gives the entry as typed.
std::string EditEntryAtPrompt(Context& context, EntryKind kind, std::string_view prompt) {
  Screen& screen = context.screen;
  WriteCharacters(screen, prompt);
  context.terminal.BeginEntry(screen, kind, prompt);
  EntryDisplay display(screen);
  EntryState state;
  for (;;) {
    display.Show(state);
    const Key key = context.terminal.ReadKey(screen, CursorFor(state));
    EditResult result = EditEntry(std::move(state), key);
    state = std::move(result.state);
    switch (result.outcome) {
      case EditOutcome::Continue:
        break;
      case EditOutcome::Beep:
        context.terminal.Beep();
        break;
      case EditOutcome::Entered:
        screen.NewLine();
        return std::move(state.text);
      case EditOutcome::Break:
        display.PlaceCursor(static_cast<int>(state.text.size()));
        EndAtBreak(context);
    }
  }
}

// The answer to an entry that could not be read; the prompt follows on the next line.
void RefuseEntry(Context& context, EntryProblem problem) {
  Screen& screen = context.screen;
  if (problem == EntryProblem::Overflow || problem == EntryProblem::TypeMismatch) {
    screen.NewLine();
    WriteCharacters(screen,
                    ErrorText(problem == EntryProblem::Overflow ? kOverflow : kTypeMismatch));
  }
  screen.NewLine();
  WriteCharacters(screen, "Redo from start");
  screen.NewLine();
}

}  // namespace

char ChooseKey(Context& context, std::string_view key_set) {
  // Waiting at a menu ends whatever printout came before it: a printer that makes one job per
  // printout finishes that job now, so the user can fetch it while the program waits.
  for (const Error& failed : context.printer.EndPrintout()) context.abandoned.Count(failed);
  for (;;) {
    std::uint8_t c = context.terminal.ReadKey(context.screen, CursorShape::Hidden).character();
    if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
    if (key_set.find(static_cast<char>(c)) != std::string_view::npos) return static_cast<char>(c);
  }
}

void WaitAnyKey(Context& context) {
  context.terminal.ReadKey(context.screen, CursorShape::Hidden);
}

void WaitAnyKeyOrBreak(Context& context) {
  if (IsBreakKey(context.terminal.ReadKey(context.screen, CursorShape::Hidden))) {
    EndAtBreak(context);
  }
}

float PromptNumberOnClearedScreen(Context& context, int row, int column, std::string_view prompt) {
  context.out.ClearScreen();
  context.out.PlaceCursor(row, column);
  return PromptNumber(context, prompt);
}

float PromptNumber(Context& context, std::string_view prompt) {
  for (;;) {
    const NumberEntry entry =
        ReadNumberEntry(EditEntryAtPrompt(context, EntryKind::Number, prompt));
    if (entry.problem == EntryProblem::None) return entry.value;
    RefuseEntry(context, entry.problem);
  }
}

std::string PromptText(Context& context, std::string_view prompt) {
  for (;;) {
    TextEntry entry = ReadTextEntry(EditEntryAtPrompt(context, EntryKind::Text, prompt));
    if (entry.problem == EntryProblem::None) return std::move(entry.value);
    RefuseEntry(context, entry.problem);
  }
}

}  // namespace lumivant

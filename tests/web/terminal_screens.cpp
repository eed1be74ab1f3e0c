// The screens the terminal program shows, for the page's tests: each script of keys (JSON on
// standard input: [{"name": ..., "keys": [...]}]) is typed into build/lumivant in a
// pseudo-terminal read back by libvterm, as the end-to-end tests do, and the screen it ends on
// is written out ({"name": {"rows": [25 rows], "cursor": {...}}, ...}). A key is typed text, or a
// named key ("Left", "Control+Left"). The program opens at the notice screen (no title picture).

#include <cstdio>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "e2e/pty_session.h"

namespace {

using lumivant::e2e::PtySession;

// clang-format off
const std::map<std::string, VTermKey> kNamedKeys = {
    {"Enter",     VTERM_KEY_ENTER},
    {"Tab",       VTERM_KEY_TAB},
    {"Backspace", VTERM_KEY_BACKSPACE},
    {"Escape",    VTERM_KEY_ESCAPE},
    {"ArrowUp",   VTERM_KEY_UP},
    {"ArrowDown", VTERM_KEY_DOWN},
    {"ArrowLeft", VTERM_KEY_LEFT},
    {"ArrowRight", VTERM_KEY_RIGHT},
    {"Insert",    VTERM_KEY_INS},
    {"Delete",    VTERM_KEY_DEL},
    {"Home",      VTERM_KEY_HOME},
    {"End",       VTERM_KEY_END},
    {"PageUp",    VTERM_KEY_PAGEUP},
    {"PageDown",  VTERM_KEY_PAGEDOWN},
};
// clang-format on

void Press(PtySession& session, const nlohmann::json& key) {
  if (key.is_string()) {
    session.Type(key.get<std::string>());
    return;
  }
  std::string name = key.at("key").get<std::string>();
  VTermModifier modifiers = VTERM_MOD_NONE;
  if (name.starts_with("Control+")) {
    modifiers = VTERM_MOD_CTRL;
    name = name.substr(8);
    // Ctrl with a letter: its control code, as a terminal sends it.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
      session.Type(std::string(1, static_cast<char>(name[0] - 'a' + 1)));
      return;
    }
  }
  session.PressKey(kNamedKeys.at(name), modifiers);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: terminal_screens PROGRAM < SCRIPTS.json\n");
    return 2;
  }
  const nlohmann::json scripts = nlohmann::json::parse(std::cin);
  nlohmann::json screens = nlohmann::json::object();
  for (const nlohmann::json& script : scripts) {
    PtySession session(argv[1], lumivant::e2e::WithoutTitle());
    if (!session.WaitForText("press any key")) return 1;
    for (const nlohmann::json& key : script.at("keys")) {
      Press(session, key);
      // One key at a time, as the page's driver types them: each is read as the key it is.
      session.WaitUntilStill(std::chrono::milliseconds(40));
    }
    session.WaitUntilStill(std::chrono::milliseconds(200));
    std::vector<std::string> rows = session.Rows();
    rows.resize(25);
    const lumivant::e2e::CursorState cursor = session.Cursor();
    // As the page counts them: from 1, and the shape by the name the page gives it.
    screens[script.at("name").get<std::string>()] = {
        {"rows", rows},
        {"cursor",
         {{"row", cursor.row + 1},
          {"column", cursor.column + 1},
          {"visible", cursor.visible},
          {"shape", cursor.shape == VTERM_PROP_CURSORSHAPE_UNDERLINE ? "underline" : "block"}}}};
  }
  std::cout << screens.dump(2) << "\n";
  return std::cout ? 0 : 1;
}

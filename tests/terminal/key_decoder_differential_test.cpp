// The key decoder against its old form, kept in the tests as the reference: random streams of
// bytes, key codes, pauses (the escape delay passing) and discarded type-ahead, fed to both,
// must give the same keys at every step and leave the same key open.

#include <curses.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/key_decoder_reference.h"
#include "terminal/key_decoder.h"

namespace lumivant {
namespace {

// As many streams as finish in a few seconds. The sanitizers' build, unoptimized and some twenty
// times slower, takes a tenth of them.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kStreams = 300'000;
#else
constexpr int kStreams = 3'000'000;
#endif
constexpr int kLongestStream = 16;

// Codes the terminal description of xterm-256color gives Ctrl+Left and its kin at run time.
constexpr std::array<int, 4> kRuntimeCodes = {550, 565, 540, 535};

RuntimeKeyCodes XtermCodes() {
  RuntimeKeyCodes codes;
  codes.Add(kRuntimeCodes[0], ExtendedKey::CtrlLeft);
  codes.Add(kRuntimeCodes[1], ExtendedKey::CtrlRight);
  codes.Add(kRuntimeCodes[2], ExtendedKey::CtrlHome);
  codes.Add(kRuntimeCodes[3], ExtendedKey::CtrlEnd);
  return codes;
}

// A Latin-1 terminal, with the C1 controls and one printable byte left out of its set.
InputEncoding Latin1WithGaps() {
  std::array<char32_t, 256> characters{};
  for (int byte = 0; byte < 256; ++byte) {
    characters[byte] = (byte >= 0x80 && byte < 0xA0) || byte == 0xA4 ? 0 : byte;
  }
  return InputEncoding::SingleByte(characters);
}

// Whole pieces that streams are made of, often cut short: escape sequences of every form the
// decoder tells apart, characters of every length in UTF-8, and the forms UTF-8 forbids.
constexpr std::string_view kPieces[] = {
    "\x1b[",
    "\x1bO",
    "\x1b[?",
    "\x1b[M",
    "\x1b[<0;12;5M",
    "\x1b[?1;2c",
    "\x1b[?63;1;4c",
    "\x1b[6;20;10t",
    "\x1b[1;5D",
    "\x1b[3;5~",
    "\x1b[2c",
    "\x1b[1?c",
    "\x1b[40?!/t",
    "\x1bOp",
    "\x1bOM",
    "\x1bOX",
    "\x1bO5p",
    "\x1bOP",
    "\x1b[1 q",
    "\x1b\x1b",
    "\x1bx",
    "\x1bO\x1b",
    "\xc3\xa9",
    "\xe2\x8c\x82",
    "\xe2\x82\xac",
    "\xf0\x9f\x98\x80",
    "\xc2\x85",
    "\xc0\xaf",
    "\xe0\x80\xaf",
    "\xe0\xa0\x80",
    "\xed\x9f\xbf",
    "\xed\xa0\x80",
    "\xf0\x90\x80\x80",
    "\xf4\x8f\xbf\xbf",
    "\xf4\x90\x80\x80",
    "\x1b\xc3\xa9",
    "\x1b\xe9",
    "\x1b\x80",
    "\x1b[M \xff\xc3",
    "\x1b[M\x1b\x1b\x1b",
};

// The bytes where the decoder's decisions turn: Esc, the introducers, parameter, intermediate
// and final bytes, the keypad's letters, controls, and the edges of UTF-8's ranges.
constexpr std::uint8_t kTurningBytes[] = {
    0x1b, 0x1b, 0x1b, '[',  '[',  'O',  'O',  '?',  ';',  '0',  '5',  ' ',  '!',  '/',
    'M',  'c',  't',  'p',  'y',  'j',  'o',  'X',  'P',  '~',  'a',  'Z',  '@',  '`',
    '{',  0x7e, 0x7f, 0x00, 0x03, 0x08, 0x0d, 0x1f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xa9,
    0xbf, 0xc0, 0xc1, 0xc2, 0xc3, 0xdf, 0xe0, 0xe2, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff,
};

// Key codes with a meaning of their own, and some without.
const std::array<int, 20> kKeyCodes = {
    KEY_RESIZE,    KEY_RESIZE, KEY_LEFT,  KEY_UP,    KEY_HOME,         KEY_FIND,         KEY_SELECT,
    KEY_F(1),      KEY_F(12),  KEY_F(13), KEY_A1,    KEY_B2,           KEY_C3,           KEY_ENTER,
    KEY_BACKSPACE, KEY_BTAB,   KEY_BREAK, KEY_MOUSE, kRuntimeCodes[0], kRuntimeCodes[3],
};

// One thing that happens to a decoder.
struct Step {
  enum class Kind { Input, Pause, Reset } kind = Kind::Input;
  CursesInput input;
};

// The steps of the streams, from a fixed seed: the same streams on every run and every machine
// (the engine's sequence is fixed by the language; the choices take its raw numbers).
class StreamSource {
 public:
  // The next stream's steps, in place of the last one's.
  void Next(std::vector<Step>& steps) {
    steps.clear();
    const int length = 1 + Below(kLongestStream);
    while (static_cast<int>(steps.size()) < length) AddStep(steps);
  }
  bool NextIsUtf8() { return Below(4) != 0; }

 private:
  int Below(int bound) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(bound)); }
  template <typename T, std::size_t N>
  T Pick(const T (&values)[N]) {
    return values[Below(static_cast<int>(N))];
  }

  void AddStep(std::vector<Step>& steps) {
    const int choice = Below(100);
    if (choice < 25) {
      const std::string_view piece = Pick(kPieces);
      // Whole more often than not, else cut after any of its bytes.
      const std::size_t length =
          Below(2) == 0 ? piece.size() : 1 + Below(static_cast<int>(piece.size()));
      for (std::size_t i = 0; i < length; ++i) {
        steps.push_back(
            {Step::Kind::Input, CursesInput::Byte(static_cast<std::uint8_t>(piece[i]))});
      }
    } else if (choice < 65) {
      steps.push_back({Step::Kind::Input, CursesInput::Byte(Pick(kTurningBytes))});
    } else if (choice < 75) {
      steps.push_back(
          {Step::Kind::Input, CursesInput::Byte(static_cast<std::uint8_t>(Below(256)))});
    } else if (choice < 83) {
      steps.push_back(
          {Step::Kind::Input, CursesInput::KeyCode(kKeyCodes[Below(kKeyCodes.size())])});
    } else if (choice < 86) {
      steps.push_back({Step::Kind::Input, CursesInput::KeyCode(KEY_MIN + Below(KEY_MAX + 200))});
    } else if (choice < 98) {
      steps.push_back({Step::Kind::Pause, {}});
    } else {
      steps.push_back({Step::Kind::Reset, {}});
    }
  }

  std::mt19937_64 engine_{0x6b65792d64656364};
};

std::string Describe(const std::vector<DecodedInput>& results) {
  std::string text = "{";
  for (const DecodedInput& result : results) {
    switch (result.kind) {
      case DecodedInput::Kind::Resize:
        text += " resize";
        break;
      case DecodedInput::Kind::Refused:
        text += " refused";
        break;
      case DecodedInput::Kind::Key:
        text += " key(" + std::to_string(static_cast<int>(result.key.extended)) + "," +
                std::to_string(result.key.code) + ")";
        break;
    }
  }
  return text + " }";
}

std::string Describe(const std::vector<Step>& steps, std::size_t upto) {
  std::string text;
  for (std::size_t i = 0; i <= upto; ++i) {
    const Step& step = steps[i];
    if (step.kind == Step::Kind::Pause) {
      text += "<pause>";
    } else if (step.kind == Step::Kind::Reset) {
      text += "<reset>";
    } else if (step.input.is_key_code) {
      text += "<key " + std::to_string(step.input.value) + ">";
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      text += "\\x";
      text += kHex[step.input.value >> 4];
      text += kHex[step.input.value & 15];
    }
  }
  return text;
}

// Feeds `steps` to both decoders; false, with a failure told, at the first step they differ.
bool DecodeAlike(const std::vector<Step>& steps, bool utf8, const InputEncoding& encoding) {
  KeyDecoder decoder(XtermCodes(), encoding);
  testing::ReferenceKeyDecoder reference(XtermCodes(), encoding);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    std::vector<DecodedInput> decoded;
    std::vector<DecodedInput> expected;
    switch (step.kind) {
      case Step::Kind::Input:
        decoded = decoder.Feed(step.input);
        expected = reference.Feed(step.input);
        break;
      case Step::Kind::Pause:
        decoded = decoder.Flush();
        expected = reference.Flush();
        break;
      case Step::Kind::Reset:
        decoder.Reset();
        reference.Reset();
        break;
    }
    if (decoded != expected || decoder.escape_open() != reference.escape_open() ||
        decoder.sequence_open() != reference.sequence_open()) {
      ADD_FAILURE() << (utf8 ? "UTF-8: " : "Latin-1: ") << Describe(steps, i) << "\n decoded "
                    << Describe(decoded) << " escape open " << decoder.escape_open()
                    << " sequence open " << decoder.sequence_open() << "\n expected "
                    << Describe(expected) << " escape open " << reference.escape_open()
                    << " sequence open " << reference.sequence_open();
      return false;
    }
  }
  return true;
}

TEST(KeyDecoderDifferentialTest, RandomStreamsDecodeAsTheReferenceDoes) {
  const InputEncoding utf8 = InputEncoding::Utf8();
  const InputEncoding latin1 = Latin1WithGaps();
  StreamSource source;
  long long steps = 0;
  std::vector<Step> stream_steps;
  for (int stream = 0; stream < kStreams; ++stream) {
    const bool is_utf8 = source.NextIsUtf8();
    source.Next(stream_steps);
    steps += static_cast<long long>(stream_steps.size());
    if (!DecodeAlike(stream_steps, is_utf8, is_utf8 ? utf8 : latin1)) return;
  }
  std::cout << "The decoder and the reference agreed over " << kStreams << " streams of " << steps
            << " steps in all.\n";
  RecordProperty("streams", kStreams);
}

}  // namespace
}  // namespace lumivant

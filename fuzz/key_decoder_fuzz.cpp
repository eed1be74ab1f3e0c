// The program's own key decoding, beyond what curses decodes, on any mix of bytes, curses key
// codes and pauses (the escape delay passing without input):
// - everything decoded is one of the program's keys, a resize (one for each resize code) or a
//   refusal;
// - the keys are the same whether the bytes arrive at once or one at a time: the terminal waits
//   for more input only while the decoder says a key is open, so whenever it says none is, it
//   must hold nothing back;
// - a complete control sequence (ESC [, parameter bytes 0x30-0x3F, intermediate bytes
//   0x20-0x2F, a final byte 0x40-0x7E) is one extended key, never typed characters; or no key
//   at all when it is a terminal's answer to the program's questions (final t, or final c
//   after ?).

#include <curses.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/property.h"
#include "terminal/key_decoder.h"

namespace lumivant::fuzz {
namespace {

// Codes the terminal description gives Ctrl+Left and its kin when the program runs.
constexpr int kCtrlLeftCode = 550;
constexpr int kCtrlEndCode = 535;

struct Arrival {
  enum class Kind { Input, Pause } kind = Kind::Input;
  CursesInput input;
};

CursesInput NextKeyCode(FuzzedDataProvider& data) {
  static constexpr std::array<int, 12> kCodes = {
      KEY_LEFT,  KEY_UP, KEY_HOME,   KEY_F(1),  KEY_F(13),     KEY_BACKSPACE,
      KEY_ENTER, KEY_A1, KEY_RESIZE, KEY_MOUSE, kCtrlLeftCode, kCtrlEndCode};
  if (data.ConsumeBool()) return CursesInput::KeyCode(data.PickValueInArray(kCodes));
  return CursesInput::KeyCode(data.ConsumeIntegralInRange<int>(KEY_MIN, KEY_MAX + 200));
}

std::vector<Arrival> ReadArrivals(FuzzedDataProvider& data) {
  std::vector<Arrival> arrivals;
  while (data.remaining_bytes() > 0 && arrivals.size() < 4096) {
    const int choice = data.ConsumeIntegralInRange<int>(0, 15);
    if (choice == 15) {
      arrivals.push_back({Arrival::Kind::Pause, {}});
    } else if (choice == 14) {
      arrivals.push_back({Arrival::Kind::Input, NextKeyCode(data)});
    } else {
      arrivals.push_back(
          {Arrival::Kind::Input, CursesInput::Byte(data.ConsumeIntegral<std::uint8_t>())});
    }
  }
  return arrivals;
}

std::string Describe(const DecodedInput& input) {
  switch (input.kind) {
    case DecodedInput::Kind::Resize:
      return "resize";
    case DecodedInput::Kind::Refused:
      return "refused";
    case DecodedInput::Kind::Key:
      break;
  }
  return "key(" + std::to_string(static_cast<int>(input.key.extended)) + "," +
         std::to_string(input.key.code) + ")";
}

std::string Describe(const std::vector<DecodedInput>& inputs) {
  std::string text;
  for (const DecodedInput& input : inputs) text += Describe(input) + " ";
  return text;
}

void Append(std::vector<DecodedInput>& to, const std::vector<DecodedInput>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

bool IsOneOfTheProgramsKeys(const DecodedInput& input) {
  if (input.kind == DecodedInput::Kind::Resize || input.kind == DecodedInput::Kind::Refused) {
    return input.key == Key{};
  }
  if (input.kind != DecodedInput::Kind::Key) return false;
  const Key key = input.key;
  if (key.extended == ExtendedKey::None) return true;  // any character code
  if (static_cast<int>(key.extended) > static_cast<int>(ExtendedKey::Other)) return false;
  if (key.extended == ExtendedKey::AltLetter) return key.code >= 'A' && key.code <= 'Z';
  return key.code == 0;
}

// The decoder as the terminal drives it: `waits_for_each` flushes whenever the decoder says no
// key is open, as a terminal does when the next byte has not come yet.
std::vector<DecodedInput> Decode(KeyDecoder decoder, const std::vector<Arrival>& arrivals,
                                 bool one_at_a_time) {
  std::vector<DecodedInput> results;
  for (const Arrival& arrival : arrivals) {
    if (arrival.kind == Arrival::Kind::Pause) {
      Append(results, decoder.Flush());
      continue;
    }
    Append(results, decoder.Feed(arrival.input));
    if (one_at_a_time && !decoder.escape_open() && !decoder.sequence_open()) {
      const std::vector<DecodedInput> held = decoder.Flush();
      Require(held.empty(), "a decoder that waits for nothing holds nothing back",
              "it still had: " + Describe(held));
    }
  }
  Append(results, decoder.Flush());
  return results;
}

}  // namespace
}  // namespace lumivant::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumivant;
  using namespace lumivant::fuzz;
  FuzzedDataProvider input(data, size);

  RuntimeKeyCodes codes;
  codes.Add(kCtrlLeftCode, ExtendedKey::CtrlLeft);
  codes.Add(kCtrlEndCode, ExtendedKey::CtrlEnd);
  InputEncoding encoding = InputEncoding::Utf8();
  if (input.ConsumeBool()) {
    // A Latin-1 terminal, with a few bytes its set leaves out.
    std::array<char32_t, 256> latin1{};
    for (int byte = 0; byte < 256; ++byte) latin1[byte] = byte < 0xA0 && byte >= 0x80 ? 0 : byte;
    encoding = InputEncoding::SingleByte(latin1);
  }
  const KeyDecoder decoder(codes, encoding);

  // A control sequence to finish with, made before the rest takes every byte.
  std::string sequence = "\x1b[";
  for (int i = input.ConsumeIntegralInRange<int>(0, 6); i > 0; --i) {
    sequence += static_cast<char>(input.ConsumeIntegralInRange<int>(0x30, 0x3F));
  }
  for (int i = input.ConsumeIntegralInRange<int>(0, 2); i > 0; --i) {
    sequence += static_cast<char>(input.ConsumeIntegralInRange<int>(0x20, 0x2F));
  }
  sequence += static_cast<char>(input.ConsumeIntegralInRange<int>(0x40, 0x7E));
  // ESC [ M alone is a mouse report of the oldest form, whose three bytes belong to it.
  if (sequence == "\x1b[M") sequence += "  !";

  std::vector<Arrival> arrivals = ReadArrivals(input);
  std::string shown;
  int resize_codes = 0;
  for (const Arrival& arrival : arrivals) {
    if (arrival.kind == Arrival::Kind::Pause) {
      shown += "<pause>";
    } else if (arrival.input.is_key_code) {
      shown += "<" + std::to_string(arrival.input.value) + ">";
      if (arrival.input.value == static_cast<std::uint32_t>(KEY_RESIZE)) ++resize_codes;
    } else {
      shown += Escaped(std::string(1, static_cast<char>(arrival.input.value)));
    }
  }

  const std::vector<DecodedInput> at_once = Decode(decoder, arrivals, false);
  const std::vector<DecodedInput> one_at_a_time = Decode(decoder, arrivals, true);
  Require(Describe(at_once) == Describe(one_at_a_time),
          "the keys are the same whether the bytes arrive at once or one at a time",
          shown + "\nat once:        " + Describe(at_once) +
              "\none at a time:  " + Describe(one_at_a_time));
  int resizes = 0;
  for (const DecodedInput& result : at_once) {
    Require(IsOneOfTheProgramsKeys(result), "everything decoded is one of the program's keys",
            shown + "\n" + Describe(result));
    if (result.kind == DecodedInput::Kind::Resize) ++resizes;
  }
  Require(resizes == resize_codes, "each resize is told once", shown + "\n" + Describe(at_once));

  // After whatever came before (its end waited out), the sequence is one key.
  KeyDecoder after = decoder;
  for (const Arrival& arrival : arrivals) {
    if (arrival.kind == Arrival::Kind::Input) after.Feed(arrival.input);
  }
  after.Flush();
  std::vector<DecodedInput> keys;
  for (const char c : sequence)
    Append(keys, after.Feed(CursesInput::Byte(static_cast<std::uint8_t>(c))));
  // The terminal's answers to the program's own questions (device attributes, ESC [ ? ... c;
  // the cell size, ESC [ ... t) are sent by no key; one that comes late is dropped.
  const bool answer = sequence.back() == 't' || (sequence.back() == 'c' && sequence[2] == '?');
  if (answer) {
    Require(keys.empty(), "a terminal's late answer is no key",
            Escaped(sequence) + " gave " + Describe(keys));
  } else {
    Require(
        keys.size() == 1 && keys[0].kind == DecodedInput::Kind::Key && keys[0].key.is_extended(),
        "a complete control sequence is one extended key",
        Escaped(sequence) + " gave " + Describe(keys));
  }
  Require(!after.escape_open() && !after.sequence_open(), "nothing is left open after it",
          Escaped(sequence));
  return 0;
}

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumivant {

// Appends the UTF-8 bytes of `character`.
void AppendUtf8(std::string& bytes, char32_t character);

// The characters of UTF-8 `bytes`; nothing where they are not UTF-8 (a stray or missing
// continuation byte, an overlong form, a surrogate, a code past U+10FFFF).
std::optional<std::u32string> DecodeUtf8(std::string_view bytes);

}  // namespace lumivant

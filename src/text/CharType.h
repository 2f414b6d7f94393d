// Byte classes for searching and word finding: every byte from 128 up counts as a letter, so a
// word of UTF-8 text is never cut inside a character.
#pragma once

#include <cstdint>

constexpr bool IsCharAlpha(uint8_t C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_' || C >= 128; }
constexpr bool IsCharAlphaNumeric(uint8_t C) { return IsCharAlpha(C) || (C >= '0' && C <= '9'); }
constexpr bool IsCharIdentifier(uint8_t C) { return IsCharAlphaNumeric(C); }
constexpr uint8_t LowerChar(uint8_t C) { return C >= 'A' && C <= 'Z' ? static_cast<uint8_t>(C + 32) : C; }
constexpr uint8_t UpperChar(uint8_t C) { return C >= 'a' && C <= 'z' ? static_cast<uint8_t>(C - 32) : C; }

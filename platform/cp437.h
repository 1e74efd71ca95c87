// Code page 437, the character set of every string in our files and of every cell of
// the text screen, and its mapping to Unicode for drawing and typing.
//
// Every one of the 256 bytes has a visible glyph, as on the PC's screen: the control
// bytes 01h..1Fh and 7Fh are drawn as ☺ ☻ ♥ ... ⌂, so no byte of a file can reach
// the terminal as a control character or an escape sequence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zpm {

// The glyph of a byte as a Unicode code point (00h gives a blank, FFh U+00A0).
char32_t Cp437ToUnicode(uint8_t byte);

// The byte for a typed code point: ASCII (control characters included) as itself,
// the glyphs of 80h..FFh by the table. The glyphs of the control bytes do not map
// back, so pasting a ☺ never types a Ctrl-A. No value when CP437 has no such glyph.
std::optional<uint8_t> UnicodeToCp437(char32_t code_point);

// The capital of a letter as the code page pairs them: a..z, and the small letters
// whose capital it has (ü Ü, é É, ä Ä, å Å, ç Ç, æ Æ, ö Ö, ñ Ñ). Every other byte,
// a small letter without a capital in the code page too, stays as it is.
uint8_t Cp437Capital(uint8_t byte);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t code_point);

// CP437 text as UTF-8, every byte drawn as its glyph.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace zpm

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

// Text for a file that people read on the host (the log, an export, a report), as
// UTF-8: every byte is taken as CP437 and written as its glyph, except that tab, line
// feed, form feed and carriage return keep their meaning, and a well-formed UTF-8
// sequence already in the text (a host path, an environment value) is kept as it is.
std::string Cp437ToUtf8Text(std::string_view text);

// Such a file read back as CP437 for the screen, line by line: a line that is
// well-formed UTF-8 has each character mapped to its CP437 byte ("?" when code page
// 437 has no such glyph); any other line was written as CP437 (older files) and stays.
std::string Utf8TextToCp437(std::string_view text);

}  // namespace zpm

/*
 * Translates between CP437 bytes, Unicode code points and UTF-8, with kGlyphs as the table for
 * both directions. Towards UTF-8 a byte indexes the table and AppendUtf8 encodes the result; the
 * way back searches the table for the code point. The text functions first test for well-formed
 * UTF-8, because their input may mix both encodings: Cp437ToUtf8Text decides this sequence by
 * sequence, Utf8TextToCp437 line by line.
 */
#include "platform/terminal/cp437.h"

#include <array>
#include <utility>

namespace zpm {
namespace {

// The PC's glyphs, in byte order.
constexpr std::array<char16_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The fewest code point that needs a sequence of this many bytes (shorter forms are
// not well-formed).
constexpr std::array<char32_t, 5> kLeastForLength = {0, 0, 0x80, 0x800, 0x10000};

// The length of the well-formed UTF-8 sequence of two to four bytes at the start of
// text, with its code point; 0 when text does not start with one.
size_t Utf8SequenceAt(std::string_view text, char32_t& code_point) {
  // Reads text[0] unchecked, so text must not be empty. C0h and C1h are no leads, as they could
  // begin nothing but overlong forms of ASCII.
  auto lead = static_cast<uint8_t>(text[0]);
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || text.size() < length) return 0;
  // The mask keeps the lead's payload bits: 1Fh, 0Fh or 07h for two, three or four bytes. For C3h
  // A9h that is 3, and (3 << 6) | 29h gives E9h, the é.
  char32_t value = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    auto next = static_cast<uint8_t>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  // The lead alone does not rule these out: E0h 80h 80h is overlong, EDh A0h 80h is a surrogate
  // and F4h 90h 80h 80h lies beyond Unicode's end.
  if (value < kLeastForLength[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  code_point = value;
  return length;
}

// The control bytes that Cp437ToUtf8Text passes through as they are instead of drawing their
// glyphs.
bool KeepsMeaningInText(uint8_t byte) {
  return byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r';
}

// The UTF-8 character at the start of text: an ASCII byte or a well-formed sequence;
// its length, 0 when there is none.
size_t Utf8CharacterAt(std::string_view text, char32_t& code_point) {
  auto first = static_cast<uint8_t>(text[0]);
  if (first >= 0x80) return Utf8SequenceAt(text, code_point);
  code_point = first;
  return 1;
}

// Empty and pure ASCII text count as UTF-8; one malformed sequence anywhere makes the answer
// false.
bool IsUtf8(std::string_view text) {
  char32_t code_point = 0;
  for (size_t i = 0, length = 0; i < text.size(); i += length) {
    length = Utf8CharacterAt(text.substr(i), code_point);
    if (length == 0) return false;
  }
  return true;
}

// The byte whose glyph this is, the glyphs of the control bytes included: text read
// back shows on the screen as it was written.
char GlyphByte(char32_t code_point) {
  // ASCII goes first, so control characters such as the line feed at a line's end map to
  // themselves.
  if (code_point < 0x80) return static_cast<char>(code_point);
  // Unlike UnicodeToCp437 this also searches the bytes below 20h and 7Fh: U+263A gives 01h and
  // U+2302 gives 7Fh.
  for (int byte = 0; byte <= 0xFF; ++byte) {
    if (kGlyphs[byte] == code_point && (byte < 0x20 || byte >= 0x7F)) {
      return static_cast<char>(byte);
    }
  }
  return '?';
}

// The whole line is judged before anything is appended, so a single malformed byte leaves all of
// the line's bytes untouched.
void AppendCp437Line(std::string& out, std::string_view line) {
  if (!IsUtf8(line)) {
    out += line;
    return;
  }
  for (size_t i = 0; i < line.size();) {
    char32_t code_point = 0;
    i += Utf8CharacterAt(line.substr(i), code_point);  // never 0: the line is UTF-8
    out += GlyphByte(code_point);
  }
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) { return kGlyphs[byte]; }

std::optional<uint8_t> UnicodeToCp437(char32_t code_point) {
  if (code_point < 0x80) return static_cast<uint8_t>(code_point);
  // Starting at 80h leaves out the glyphs of the control bytes: U+00B6, which stands in the table
  // at 14h alone, gives no value.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (kGlyphs[byte] == code_point) return static_cast<uint8_t>(byte);
  }
  return std::nullopt;
}

uint8_t Cp437Capital(uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<uint8_t>(byte - 'a' + 'A');
  // Small letter first, then its capital: 81h (ü) gives 9Ah (Ü). A letter missing here, such as á
  // (A0h), falls through unchanged.
  static constexpr std::pair<uint8_t, uint8_t> kPairs[] = {{0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E},
                                                           {0x86, 0x8F}, {0x87, 0x80}, {0x91, 0x92},
                                                           {0x94, 0x99}, {0xA4, 0xA5}};
  for (const auto& [small, capital] : kPairs) {
    if (byte == small) return capital;
  }
  return byte;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Surrogates and values beyond 10FFFFh have no UTF-8 form; the replacement character takes their
  // place, so the output stays well-formed.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // Four bits go into the lead and six into each following byte: U+2551 becomes E2h 95h 91h.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  // A lower bound, not the final size: a glyph takes up to three bytes in UTF-8.
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

std::string Cp437ToUtf8Text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t code_point = 0;
    // The sequence test must come before the table: the é of a host path, C3h A9h, is copied
    // whole, while a lone CP437 é, 82h, is no lead byte and is converted to C3h A9h below.
    if (size_t length = Utf8SequenceAt(text.substr(i), code_point)) {
      out += text.substr(i, length);
      i += length;
      continue;
    }
    auto byte = static_cast<uint8_t>(text[i++]);
    if (KeepsMeaningInText(byte)) {
      out += static_cast<char>(byte);
    } else {
      AppendUtf8(out, Cp437ToUnicode(byte));
    }
  }
  return out;
}

std::string Utf8TextToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    size_t end = text.find('\n');
    // The line feed stays with its line, so a last line without one comes back without one, and
    // end is at least 1, which keeps the loop moving.
    end = end == std::string_view::npos ? text.size() : end + 1;
    AppendCp437Line(out, text.substr(0, end));
    text.remove_prefix(end);
  }
  return out;
}

}  // namespace zpm

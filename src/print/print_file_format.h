// The byte format of the print files (.P93): what each byte of a print file
// means to the print engine. Shared by the engine that reads the files and
// the data compiler that writes them, so that both speak the same bytes.
//
// A print file is a plain byte stream:
//   '/' '/' m      the bytes that follow belong to section m ('1', '2', '4')
//   '/' x          a literal '/', then x is read as usual (x not '/')
//   0..126, 176..219  literal characters
//   127..174       a dictionary word (the word with that code)
//   175 n          the dictionary word of the byte n (words 1..44)
//   220..255       commands; their argument bytes follow them
#pragma once
#include <cstdint>

namespace print_file {

constexpr uint8_t kSectionMark = '/';   // '/' '/' m starts section m

// Sections, one per print mode ('3', Laser, reads section '2').
constexpr uint8_t kSectionDraft = '1';     // full form text
constexpr uint8_t kSectionDataOnly = '2';  // values only, pre-printed forms
constexpr uint8_t kSectionGraphic = '4';   // sent as it comes, "GX" files

// Dictionary words.
constexpr uint8_t kFirstWordCode = 127;
constexpr uint8_t kLastWordCode = 174;
constexpr uint8_t kWordEscape = 175;  // followed by the word number

constexpr uint8_t kFirstCommand = 220;

// Commands and their argument bytes.
enum Command : uint8_t {
  kCarriageReturn = 220,   // -      CR from section '3' up; column 1 again
  kLineEnd = 221,          // -      send the line, CR LF
  kSendSelf222 = 222,      // -      the byte itself is sent
  kColumn = 223,           // n      move to column n (1-based)
  kSendSelf224 = 224,      // -      the byte itself is sent
  kField = 225,            // line   the line's formatted value
  kCheckBox = 226,         // line, (ignored), ch   'X' when the value starts with ch
  kNamedField = 227,       // name '*'   a named field code's text
  kPageStart = 228,        // page character
  kCodeL = 229,            // -      control code L
  kCodeM = 230,            // -      control code M
  kCodeI = 231,            // -      control code I
  kCodeJ = 232,            // -      control code J
  kCodeE = 233,            // -      control code E
  kCodeF = 234,            // -      control code F
  kCodeG = 235,            // -      control code G
  kCodeA = 236,            // -      control code A
  kCodeB = 237,            // -      control code B
  kUnderlineOn = 238,      // -      control code C, underline state on
  kUnderlineOff = 239,     // -      control code D, underline state off
  kPageEnd = 240,          // -      form feed
  kResetSequence = 241,    // -      codes A, M, D, F, J, K
  kRepeat = 242,           // ch, n  ch printed n + 1 times
  kFieldAlt = 243,         // line   as kField
  kLaserForm = 244,        // name '*'   the laser form file NAME.HP (Laser mode)
  kHpCodeK = 245,          // -      control code K on the HP family
  kFieldCodesOnly = 246,   // line   as kField with an empty text
  kFieldAlt2 = 247,        // line   as kField
  kNamedCodesOnly = 248,   // name '*'   as kNamedField with an empty text
  kNamedFieldAlt = 249,    // name '*'   as kNamedField
  kCheckBoxSilent = 250,   // line, (ignored), ch   nothing printed
  kCheckBoxAlt = 251,      // line, (ignored), ch   as kCheckBox
  kSendSelf252 = 252,      // -      the byte itself is sent
  kSendSelf253 = 253,
  kSendSelf254 = 254,
  kNothing = 255,          // -      nothing
};

// Name arguments end with this byte.
constexpr uint8_t kNameEnd = '*';
// The longest name argument (field codes and laser form base names).
constexpr int kNameMax = 12;

}  // namespace print_file

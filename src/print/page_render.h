// The paper a printer would have put out: reads the bytes of one print job,
// as the output channel sent them to a printer of one of the six kinds, and
// lays them out as pages of glyphs and filled rules on US Letter paper.
//
// It obeys the commands that printers of each family understood (the 9-pin
// and 24-pin dot-matrix command sets, and the laser family's page
// description language): pitch, bold, italic, underline, line spacing,
// margins, absolute and relative positioning, CR, LF, FF and, for the laser
// family, cursor positioning and filled rectangles. Graphics data and every
// other command are skipped by their lengths, so they never disturb the
// text. Nothing here draws: each finished page is handed to a sink.
#pragma once
#include <cstddef>
#include <cstdint>

// Points (1/72 inch); the page is US Letter.
constexpr float kPaperWidth = 612.0f;
constexpr float kPaperHeight = 792.0f;

constexpr int kRenderGlyphMax = 24000;
constexpr int kRenderRuleMax = 6000;

enum RenderStyle : uint8_t {
  kStyleBold = 1,
  kStyleItalic = 2,
};

// One printed character: its code page 437 byte, the left end of its
// baseline, the width of its cell (the pitch it was printed in) and its
// height in points.
struct RenderGlyph {
  float x;
  float y;
  float cell_width;
  float height;
  uint8_t ch;
  uint8_t style;
};

// A filled rectangle (a rule, a box edge, an underline); grey 0 is black,
// 100 is white.
struct RenderRule {
  float x;
  float y;
  float width;
  float height;
  uint8_t grey;
};

struct RenderedPage {
  int glyph_count;
  int rule_count;
  int dropped;  // glyphs or rules past the page's capacity
  RenderGlyph glyphs[kRenderGlyphMax];
  RenderRule rules[kRenderRuleMax];
};

// Receives each finished page; returns 1 to go on, 0 to stop the job.
using PageSink = int (*)(const RenderedPage* page, void* context);

enum PrinterFamily { kFamilyEpson9, kFamilyEpson24, kFamilyIbm9, kFamilyIbm24, kFamilyLaser };

// The family of a printer kind '1'..'6' (anything else counts as laser, as
// the driver lookup does).
PrinterFamily printer_family_of(char printer_kind);

// Renders the job; every form feed ends a page, text past the bottom of the
// paper runs onto a new page, and a last page with anything on it is handed
// over at the end. Returns the number of pages handed to the sink, or -1
// when the sink stopped the job.
int render_print_job(const uint8_t* bytes, size_t length, PrinterFamily family, PageSink sink,
                     void* context);

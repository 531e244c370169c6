// The printers' command sets, read back from a print job's bytes into pages.
// Dot-matrix printers print on continuous paper from the top of form, 80
// columns of pica starting a quarter inch from the left edge; the laser
// family prints on a logical page a quarter inch in from the left, whose
// cursor positions count from the top margin and whose text sits on the
// baseline.
#include "print/page_render.h"

#include <cstring>

namespace {

constexpr float kLeftEdge = 18.0f;   // column 1, a quarter inch in
constexpr float kDotMatrixAscent = 9.0f;  // baseline below the top of a 12-point line
constexpr uint8_t kEsc = 27;

struct JobReader {
  const uint8_t* bytes;
  size_t length;
  size_t at;

  int more() const { return at < length; }
  // The next byte, or -1 at the end of the job.
  int next() { return at < length ? bytes[at++] : -1; }
  int peek() const { return at < length ? bytes[at] : -1; }
  void skip(size_t count) { at = count >= length - at ? length : at + count; }
};

struct Renderer {
  PrinterFamily family;
  PageSink sink;
  void* context;
  int pages;
  int stopped;
  RenderedPage* page;

  // Text state shared by both families.
  float x;            // where the next character starts
  float y;            // dot-matrix: top of the print line; laser: baseline
  float cell;         // width of one character cell
  float line_pitch;   // distance of one line feed
  float char_height;  // height of a glyph
  int bold;
  int italic;
  int underline;
  int double_width_line;  // SO: until the end of the line
  int double_width;       // ESC W 1 and the master select
  int condensed;
  float base_cpi;         // 10, 12 or 15 before condensing and widening
  float left_margin;      // from the left edge, in points
  float page_length;      // dot-matrix: the form length
  float stored_spacing;   // IBM: ESC A waits for ESC 2
  // Laser only.
  float top_margin;       // from the top of the paper
  float laser_origin_x;   // left edge of the logical page
  float rect_width;
  float rect_height;
  float saved_x[20];
  float saved_y[20];
  int saved_count;
};

RenderedPage g_render_page;

int is_laser(const Renderer& r) { return r.family == kFamilyLaser; }
int is_ibm(const Renderer& r) { return r.family == kFamilyIbm9 || r.family == kFamilyIbm24; }
int is_24_pin(const Renderer& r) { return r.family == kFamilyEpson24; }

void clear_page(Renderer& r) {
  r.page->glyph_count = 0;
  r.page->rule_count = 0;
  r.page->dropped = 0;
}

int page_has_marks(const Renderer& r) { return r.page->glyph_count > 0 || r.page->rule_count > 0; }

float first_laser_baseline(const Renderer& r) { return r.top_margin + 0.75f * r.line_pitch; }

void set_pitch(Renderer& r) {
  float cpi = r.base_cpi;
  if (r.condensed) cpi = cpi <= 10.0f ? 17.14f : (cpi <= 12.0f ? 20.0f : cpi);
  float width = 72.0f / cpi;
  if (r.double_width || r.double_width_line) width *= 2.0f;
  r.cell = width;
}

void reset_text_state(Renderer& r) {
  r.bold = r.italic = r.underline = 0;
  r.double_width = r.double_width_line = r.condensed = 0;
  r.base_cpi = 10.0f;
  r.char_height = 12.0f;
  r.line_pitch = 12.0f;
  r.stored_spacing = 0.0f;
  r.left_margin = 0.0f;
  r.page_length = kPaperHeight;
  r.top_margin = 36.0f;
  r.laser_origin_x = kLeftEdge;
  r.rect_width = r.rect_height = 0.0f;
  r.saved_count = 0;
  set_pitch(r);
}

void home_cursor(Renderer& r) {
  r.x = r.left_margin;
  r.y = is_laser(r) ? first_laser_baseline(r) : 0.0f;
}

// Hands the page over and starts a clean one.
void end_page(Renderer& r) {
  if (r.stopped) return;
  if (!r.sink(r.page, r.context)) r.stopped = 1;
  else ++r.pages;
  clear_page(r);
}

void add_rule(Renderer& r, float x, float y, float width, float height, uint8_t grey) {
  if (width <= 0.0f || height <= 0.0f) return;
  if (x >= kPaperWidth || y >= kPaperHeight || x + width <= 0.0f || y + height <= 0.0f) return;
  RenderedPage* page = r.page;
  // An underline continues the rule it touches, so a line of underlined
  // text is one rule.
  if (page->rule_count > 0) {
    RenderRule& last = page->rules[page->rule_count - 1];
    if (last.y == y && last.height == height && last.grey == grey &&
        last.x + last.width >= x - 0.01f && last.x <= x) {
      float right = x + width;
      if (right > last.x + last.width) last.width = right - last.x;
      return;
    }
  }
  if (page->rule_count == kRenderRuleMax) {
    ++page->dropped;
    return;
  }
  page->rules[page->rule_count++] = RenderRule{x, y, width, height, grey};
}

// The baseline of the current print position.
float baseline(const Renderer& r) {
  return is_laser(r) ? r.y : r.y + kDotMatrixAscent * (r.char_height / 12.0f);
}

// Whether text at the current line would start below the paper.
int below_the_paper(const Renderer& r) {
  if (is_laser(r)) return r.y - 0.75f * r.line_pitch >= kPaperHeight;
  return r.y + r.line_pitch > r.page_length + 0.01f && r.page_length > r.line_pitch;
}

// Text that would start below the paper runs onto the next sheet.
void wrap_to_next_sheet(Renderer& r) {
  if (is_laser(r)) {
    if (!below_the_paper(r)) return;
    end_page(r);
    r.y = first_laser_baseline(r);
    return;
  }
  while (below_the_paper(r)) {
    end_page(r);
    r.y -= r.page_length;
  }
}

void print_char(Renderer& r, uint8_t ch) {
  wrap_to_next_sheet(r);
  float origin = is_laser(r) ? r.laser_origin_x : kLeftEdge;
  float left = origin + r.x;
  float base = baseline(r);
  if (ch != ' ' && left < kPaperWidth) {
    RenderedPage* page = r.page;
    if (page->glyph_count == kRenderGlyphMax) {
      ++page->dropped;
    } else {
      uint8_t style = static_cast<uint8_t>((r.bold ? kStyleBold : 0) | (r.italic ? kStyleItalic : 0));
      page->glyphs[page->glyph_count++] = RenderGlyph{left, base, r.cell, r.char_height, ch, style};
    }
  }
  if (r.underline) add_rule(r, left, base + 1.5f, r.cell, 0.6f, 0);
  r.x += r.cell;
}

// Prints first and the printable characters that follow it in the job.
// Nothing between two printable characters changes the line, the pitch or
// the style, so after the first has settled the sheet, the rest of the run
// only lays its glyphs along the line, as print_char would one by one.
void print_text(Renderer& r, JobReader& in, uint8_t first) {
  print_char(r, first);
  // A top margin below the paper starts a sheet for every character.
  if (r.stopped || below_the_paper(r)) return;
  const uint8_t* bytes = in.bytes;
  size_t at = in.at;
  const size_t length = in.length;
  const float origin = is_laser(r) ? r.laser_origin_x : kLeftEdge;
  const float base = baseline(r);
  const float cell = r.cell;
  const float height = r.char_height;
  const uint8_t style =
      static_cast<uint8_t>((r.bold ? kStyleBold : 0) | (r.italic ? kStyleItalic : 0));
  RenderedPage* page = r.page;
  float x = r.x;
  for (; at < length; ++at) {
    uint8_t ch = bytes[at];
    if (ch < 32 || ch == 127) break;
    float left = origin + x;
    if (ch != ' ' && left < kPaperWidth) {
      if (page->glyph_count == kRenderGlyphMax) ++page->dropped;
      else page->glyphs[page->glyph_count++] = RenderGlyph{left, base, cell, height, ch, style};
    }
    if (r.underline) add_rule(r, left, base + 1.5f, cell, 0.6f, 0);
    x += cell;
  }
  r.x = x;
  in.at = at;
}

void carriage_return(Renderer& r) {
  r.x = r.left_margin;
  if (r.double_width_line) {
    r.double_width_line = 0;
    set_pitch(r);
  }
}

void line_feed(Renderer& r, float distance) { r.y += distance; }

void form_feed(Renderer& r) {
  end_page(r);
  r.x = r.left_margin;
  r.y = is_laser(r) ? first_laser_baseline(r) : 0.0f;
}

// Control characters that every family shares; 1 when ch was one.
int control_char(Renderer& r, int ch) {
  switch (ch) {
    case 13: carriage_return(r); return 1;
    case 10:
      line_feed(r, r.line_pitch);
      return 1;
    case 12: form_feed(r); return 1;
    case 8:
      r.x -= r.cell;
      if (r.x < r.left_margin) r.x = r.left_margin;
      return 1;
    case 9: {
      float tab = 8.0f * r.cell;
      int stops = static_cast<int>((r.x - r.left_margin) / tab + 0.001f) + 1;
      r.x = r.left_margin + static_cast<float>(stops) * tab;
      return 1;
    }
    case 14:
      if (!is_laser(r)) {
        r.double_width_line = 1;
        set_pitch(r);
      }
      return 1;
    case 15:
      if (!is_laser(r)) {
        r.condensed = 1;
        set_pitch(r);
      }
      return 1;
    case 18:
      if (!is_laser(r)) {
        r.condensed = 0;
        if (is_ibm(r)) r.base_cpi = 10.0f;
        set_pitch(r);
      }
      return 1;
    case 20:
      r.double_width_line = 0;
      if (is_ibm(r)) r.double_width = 0;
      set_pitch(r);
      return 1;
    default: break;
  }
  return ch < 32 || ch == 127;  // the rest of the controls print nothing
}

// --- Dot-matrix escape sequences -------------------------------------------

void master_select(Renderer& r, int n) {
  r.base_cpi = (n & 1) ? 12.0f : 10.0f;
  r.condensed = (n & 4) != 0;
  r.bold = (n & 8) || (n & 16);
  r.double_width = (n & 32) != 0;
  r.italic = (n & 64) != 0;
  r.underline = (n & 128) != 0;
  set_pitch(r);
}

// Skips "ESC c nL nH data": a count of data bytes after the two count bytes.
void skip_counted(JobReader& in, size_t unit) {
  int low = in.next();
  int high = in.next();
  if (low < 0 || high < 0) return;
  in.skip(static_cast<size_t>(low + 256 * high) * unit);
}

void skip_until_zero(JobReader& in) {
  for (int ch = in.next(); ch > 0; ch = in.next()) {
  }
}

void set_page_length(Renderer& r, JobReader& in) {
  int n = in.next();
  if (n == 0) {
    int inches = in.next();
    if (inches > 0) r.page_length = 72.0f * static_cast<float>(inches);
  } else if (n > 0) {
    r.page_length = r.line_pitch * static_cast<float>(n);
  }
}

void dot_matrix_escape(Renderer& r, JobReader& in) {
  int command = in.next();
  if (command < 0) return;
  float fine = is_24_pin(r) ? 180.0f : 216.0f;
  switch (command) {
    case '@': {
      float x = r.x;
      float y = r.y;
      reset_text_state(r);
      r.x = x;
      r.y = y;
      return;
    }
    case 'E': r.bold = 1; return;
    case 'F': r.bold = 0; return;
    case 'G': r.bold = 1; return;
    case 'H': r.bold = 0; return;
    case '-': {
      int n = in.next();
      r.underline = n == 1 || n == '1';
      return;
    }
    case 'W': {
      int n = in.next();
      r.double_width = n == 1 || n == '1';
      set_pitch(r);
      return;
    }
    case '0': r.line_pitch = 9.0f; return;
    case '1': r.line_pitch = 7.0f; return;
    case '2':
      r.line_pitch = (is_ibm(r) && r.stored_spacing > 0.0f) ? r.stored_spacing : 12.0f;
      return;
    case '3': {
      int n = in.next();
      if (n >= 0) r.line_pitch = 72.0f * static_cast<float>(n) / (is_ibm(r) ? 216.0f : fine);
      return;
    }
    case 'A': {
      int n = in.next();
      if (n < 0) return;
      float spacing = 72.0f * static_cast<float>(n) / (is_24_pin(r) ? 60.0f : 72.0f);
      if (is_ibm(r)) r.stored_spacing = spacing;
      else r.line_pitch = spacing;
      return;
    }
    case 'J': {
      int n = in.next();
      if (n >= 0) line_feed(r, 72.0f * static_cast<float>(n) / (is_ibm(r) ? 216.0f : fine));
      return;
    }
    case 'C': set_page_length(r, in); return;
    case 'K': case 'L': case 'Y': case 'Z': skip_counted(in, 1); return;
    default: break;
  }
  if (is_ibm(r)) {
    switch (command) {
      case ':': r.base_cpi = 12.0f; r.condensed = 0; set_pitch(r); return;
      case 'X': {
        int left = in.next();
        in.next();
        if (left > 0) r.left_margin = static_cast<float>(left - 1) * r.cell;
        return;
      }
      case '[': {
        // ESC [ letter nL nH data: the newer commands all carry their length.
        in.next();
        skip_counted(in, 1);
        return;
      }
      case '\\': {
        // Prints the next n bytes as characters of the chart, controls too.
        int low = in.next();
        int high = in.next();
        if (low < 0 || high < 0) return;
        for (int count = low + 256 * high; count > 0 && in.more(); --count)
          print_char(r, static_cast<uint8_t>(in.next()));
        return;
      }
      case '^': {
        int ch = in.next();
        if (ch >= 0) print_char(r, static_cast<uint8_t>(ch));
        return;
      }
      case '=': skip_counted(in, 1); return;
      case 'B': case 'D': skip_until_zero(in); return;
      case 'I': case 'N': case '_': case 'S': case 'U': case '5': case 'P': case 'Q': in.next(); return;
      default: return;  // ESC O, T, R, 4, 6, 7, 8, 9, <, and any other
    }
  }
  switch (command) {
    case 'P': r.base_cpi = 10.0f; set_pitch(r); return;
    case 'M': r.base_cpi = 12.0f; set_pitch(r); return;
    case 'g': r.base_cpi = 15.0f; set_pitch(r); return;
    case 15: r.condensed = 1; set_pitch(r); return;
    case 14: r.double_width_line = 1; set_pitch(r); return;
    case '4': r.italic = 1; return;
    case '5': r.italic = 0; return;
    case '!': {
      int n = in.next();
      if (n >= 0) master_select(r, n);
      return;
    }
    case 'l': {
      int n = in.next();
      if (n >= 0) {
        r.left_margin = static_cast<float>(n) * 72.0f / r.base_cpi;
        if (r.x < r.left_margin) r.x = r.left_margin;
      }
      return;
    }
    case '$': {
      int low = in.next();
      int high = in.next();
      if (low >= 0 && high >= 0) r.x = 72.0f * static_cast<float>(low + 256 * high) / 60.0f;
      return;
    }
    case '\\': {
      int low = in.next();
      int high = in.next();
      if (low < 0 || high < 0) return;
      int16_t move = static_cast<int16_t>(low + 256 * high);
      r.x += 72.0f * static_cast<float>(move) / (is_24_pin(r) ? 180.0f : 120.0f);
      if (r.x < 0.0f) r.x = 0.0f;
      return;
    }
    case '*': {
      int m = in.next();
      if (m < 0) return;
      size_t unit = m >= 64 ? 6 : (m >= 32 ? 3 : 1);
      skip_counted(in, unit);
      return;
    }
    case '^': {
      in.next();
      skip_counted(in, 2);
      return;
    }
    case '(': {
      in.next();
      skip_counted(in, 1);
      return;
    }
    case ':': in.skip(3); return;
    case '&': {
      // Downloaded characters: 0 n m, then per character a0 a1 a2 and
      // a1 columns of 3 (24-pin) or 1 (9-pin) bytes.
      in.next();
      int first = in.next();
      int last = in.next();
      if (first < 0 || last < first) return;
      for (int ch = first; ch <= last && in.more(); ++ch) {
        in.next();
        int columns = in.next();
        in.next();
        if (columns < 0) return;
        in.skip(static_cast<size_t>(columns) * (is_24_pin(r) ? 3 : 1));
      }
      return;
    }
    case 'e': case 'f': case 'c': in.skip(2); return;
    case 'D': case 'B': skip_until_zero(in); return;
    case 'b': in.next(); skip_until_zero(in); return;
    case 'x': case 'k': case 'p': case 'w': case 'S': case 'U': case 's': case 'r': case 't':
    case 'R': case 'Q': case 'N': case 'j': case 'i': case 'm': case 'q': case 'a': case ' ':
    case '%': case 25: case 'I':
      in.next();
      return;
    default: return;  // ESC O, T, 6, 7, 8, 9, <, =, >, #, and any other
  }
}

// --- The laser family's page description language -------------------------

struct LaserValue {
  float number;
  int has_sign;  // the value is relative to the current position
};

// Reads "[+|-]digits[.digits]" and the parameter character after it; 0 at
// the end of the job.
int read_laser_value(JobReader& in, LaserValue* value, int* parameter) {
  int ch = in.next();
  value->has_sign = 0;
  float sign = 1.0f;
  if (ch == '+' || ch == '-') {
    value->has_sign = 1;
    if (ch == '-') sign = -1.0f;
    ch = in.next();
  }
  float number = 0.0f;
  int digits = 0;
  while (ch >= '0' && ch <= '9') {
    if (digits < 9) number = number * 10.0f + static_cast<float>(ch - '0');
    ++digits;
    ch = in.next();
  }
  if (ch == '.') {
    float scale = 0.1f;
    for (ch = in.next(); ch >= '0' && ch <= '9'; ch = in.next()) {
      number += scale * static_cast<float>(ch - '0');
      scale *= 0.1f;
    }
  }
  value->number = sign * number;
  *parameter = ch;
  return ch >= 0;
}

float relative(float current, const LaserValue& value, float unit) {
  return value.has_sign ? current + value.number * unit : value.number * unit;
}

void fill_rectangle(Renderer& r, int pattern, float shade) {
  uint8_t grey = 0;
  if (pattern == 1) return;  // white fill on white paper
  if (pattern == 2) {
    float level = 100.0f - shade;
    grey = static_cast<uint8_t>(level < 0.0f ? 0 : (level > 100.0f ? 100 : level));
  }
  float top = r.y;
  add_rule(r, r.laser_origin_x + r.x, top, r.rect_width, r.rect_height, grey);
}

// One parameter of a parameterised command: group is the character after
// the parameterised character ('l' in ESC & l), parameter the final or
// continuing character, folded to upper case.
void laser_parameter(Renderer& r, JobReader& in, int introducer, int group, int parameter,
                     const LaserValue& value, float* shade) {
  float n = value.number;
  if (introducer == '&' && group == 'l') {
    switch (parameter) {
      case 'E': r.top_margin = n * r.line_pitch; break;
      case 'D': if (n > 0.0f) r.line_pitch = 72.0f / n; break;
      case 'C': if (n > 0.0f) r.line_pitch = 72.0f * n / 48.0f; break;
      case 'H': if (n == 0.0f && page_has_marks(r)) form_feed(r); break;
      default: break;
    }
  } else if (introducer == '&' && group == 'k') {
    if (parameter == 'H' && n > 0.0f) r.cell = 72.0f * n / 120.0f;
    if (parameter == 'S') r.cell = 72.0f / (n == 2.0f ? 16.67f : (n == 4.0f ? 12.0f : 10.0f));
  } else if (introducer == '(' && group == 's') {
    switch (parameter) {
      case 'H': if (n > 0.0f) r.cell = 72.0f / n; break;
      case 'V': if (n > 0.0f) r.char_height = n; break;
      case 'S': r.italic = (static_cast<int>(n) & 1) != 0; break;
      case 'B': r.bold = n >= 1.0f; break;
      case 'W': in.skip(static_cast<size_t>(n > 0.0f ? n : 0.0f)); break;
      default: break;
    }
  } else if (introducer == ')' && group == 's') {
    if (parameter == 'W') in.skip(static_cast<size_t>(n > 0.0f ? n : 0.0f));
  } else if (introducer == '&' && group == 'd') {
    if (parameter == 'D') r.underline = 1;
    if (parameter == '@') r.underline = 0;
  } else if (introducer == '&' && group == 'a') {
    switch (parameter) {
      case 'C': r.x = relative(r.x, value, r.cell); break;
      case 'R': {
        float row_top = r.y - 0.75f * r.line_pitch - r.top_margin;
        float row = relative(row_top, value, r.line_pitch);
        if (!value.has_sign) row = n * r.line_pitch;
        r.y = r.top_margin + row + 0.75f * r.line_pitch;
        break;
      }
      case 'H': r.x = relative(r.x, value, 0.1f); break;
      case 'V': r.y = r.top_margin + relative(r.y - r.top_margin, value, 0.1f); break;
      default: break;
    }
    if (r.x < 0.0f) r.x = 0.0f;
  } else if (introducer == '*' && group == 'p') {
    if (parameter == 'X') r.x = relative(r.x, value, 72.0f / 300.0f);
    if (parameter == 'Y') r.y = r.top_margin + relative(r.y - r.top_margin, value, 72.0f / 300.0f);
    if (r.x < 0.0f) r.x = 0.0f;
  } else if (introducer == '*' && group == 'c') {
    switch (parameter) {
      case 'A': r.rect_width = n * 72.0f / 300.0f; break;
      case 'B': r.rect_height = n * 72.0f / 300.0f; break;
      case 'H': r.rect_width = n * 0.1f; break;
      case 'V': r.rect_height = n * 0.1f; break;
      case 'G': *shade = n; break;
      case 'P': fill_rectangle(r, static_cast<int>(n), *shade); break;
      default: break;
    }
  } else if (introducer == '*' && group == 'b') {
    if (parameter == 'W') in.skip(static_cast<size_t>(n > 0.0f ? n : 0.0f));
  } else if (introducer == '&' && group == 'f') {
    if (parameter == 'S') {
      if (n == 0.0f && r.saved_count < 20) {
        r.saved_x[r.saved_count] = r.x;
        r.saved_y[r.saved_count] = r.y;
        ++r.saved_count;
      } else if (n == 1.0f && r.saved_count > 0) {
        --r.saved_count;
        r.x = r.saved_x[r.saved_count];
        r.y = r.saved_y[r.saved_count];
      }
    }
  }
}

void laser_escape(Renderer& r, JobReader& in) {
  int introducer = in.next();
  if (introducer < 0) return;
  if (introducer < '!' || introducer > '/') {
    // A two-character sequence.
    if (introducer == 'E') {
      if (page_has_marks(r)) end_page(r);
      reset_text_state(r);
      home_cursor(r);
    } else if (introducer == '=') {
      r.y += r.line_pitch / 2.0f;
    }
    return;
  }
  int group = 0;
  int ch = in.peek();
  if (ch >= '`' && ch <= '~') {
    group = ch;
    in.next();
  }
  float shade = 0.0f;
  for (;;) {
    LaserValue value;
    int parameter;
    if (!read_laser_value(in, &value, &parameter)) return;
    int last = parameter >= '@' && parameter <= '^';
    int folded = (parameter >= '`' && parameter <= '~') ? parameter - 32 : parameter;
    if (!last && folded == parameter) return;  // not a parameter character: ends the command
    laser_parameter(r, in, introducer, group, folded, value, &shade);
    if (last) return;
  }
}

}  // namespace

PrinterFamily printer_family_of(char printer_kind) {
  switch (printer_kind) {
    case '1': return kFamilyEpson9;
    case '2': return kFamilyEpson24;
    case '3': return kFamilyIbm9;
    case '4': return kFamilyIbm24;
    default: return kFamilyLaser;
  }
}

int render_print_job(const uint8_t* bytes, size_t length, PrinterFamily family, PageSink sink,
                     void* context) {
  Renderer r;
  std::memset(&r, 0, sizeof r);
  r.family = family;
  r.sink = sink;
  r.context = context;
  r.page = &g_render_page;
  clear_page(r);
  reset_text_state(r);
  home_cursor(r);

  JobReader in{bytes, bytes ? length : 0, 0};
  while (in.more() && !r.stopped) {
    int ch = in.next();
    if (ch == kEsc) {
      if (is_laser(r)) laser_escape(r, in);
      else dot_matrix_escape(r, in);
      continue;
    }
    if (control_char(r, ch)) continue;
    print_text(r, in, static_cast<uint8_t>(ch));
  }
  if (!r.stopped && page_has_marks(r)) end_page(r);
  return r.stopped ? -1 : r.pages;
}

// The PDF side of the printed pages, through cairo: rules first, then the
// glyphs font by font, each at the left end of its own character cell so
// that columns stay where the printer put them, whatever the font's own
// advance. The font is opened from its files through FreeType: asking
// fontconfig for it by name first parses the whole font configuration of
// the system, which costs more than all the rest of the PDF; fontconfig is
// asked only for a style whose file is found nowhere.
#include "print/pdf_writer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/cp437.h"

namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";
// The monospaced font's advance is 0.602 of its size: a glyph is scaled
// across to fill exactly one cell of the pitch it was printed in.
constexpr double kFontAdvance = 0.602;
constexpr const char* kFixedDate = "1994-01-01T00:00:00Z";

// Where the font packages of the common systems put the font's files, in
// the order looked in.
constexpr const char* kFontFolders[] = {
    "/usr/share/fonts/truetype/dejavu",         // Debian, Ubuntu
    "/usr/share/fonts/dejavu-sans-mono-fonts",  // Fedora
    "/usr/share/fonts/TTF",                     // Arch
    "/usr/share/fonts/dejavu",                  // Alpine
    "/usr/share/fonts/truetype",                // openSUSE
    "/usr/local/share/fonts/dejavu",            // FreeBSD
};
// The file of each style, by style number (kStyleBold | kStyleItalic).
constexpr const char* kFontFiles[4] = {
    "DejaVuSansMono.ttf",
    "DejaVuSansMono-Bold.ttf",
    "DejaVuSansMono-Oblique.ttf",
    "DejaVuSansMono-BoldOblique.ttf",
};

// The FreeType library the faces of a job are opened in, kept only while a
// face is open: each face lives as long as cairo holds its font, which
// can be past the end of the job's drawing, so the last face to close
// closes the library.
struct FontLibrary {
  FT_Library library;
  int open_faces;
};
FontLibrary g_font_library;

const cairo_user_data_key_t kFaceKey = {};

void close_face(void* face) {
  FT_Done_Face(static_cast<FT_Face>(face));
  if (--g_font_library.open_faces == 0) {
    FT_Done_FreeType(g_font_library.library);
    g_font_library.library = nullptr;
  }
}

void find_font_files() {
  PdfFontFiles& files = g_pdf_font_files;
  files.searched = 1;
  for (int style = 0; style < 4; ++style) {
    char* path = files.paths[style];
    path[0] = '\0';
    if (files.folder) {
      std::snprintf(path, kPdfFontPathMax, "%s/%s", files.folder, kFontFiles[style]);
      if (access(path, R_OK) != 0) path[0] = '\0';
      continue;
    }
    for (const char* folder : kFontFolders) {
      std::snprintf(path, kPdfFontPathMax, "%s/%s", folder, kFontFiles[style]);
      if (access(path, R_OK) == 0) break;
      path[0] = '\0';
    }
  }
}

// The font drivers that a TrueType file never needs. FreeType finds the
// module that reads a face's tables by name, among all its modules in the
// order they were added, each time cairo reads a table (several times for
// every glyph it embeds); these drivers come before that module.
constexpr const char* kUnusedDrivers[] = {"type1", "cff", "t1cid", "pfr", "type42",
                                          "winfonts", "pcf", "bdf"};

int open_library() {
  if (g_font_library.library) return 1;
  if (FT_Init_FreeType(&g_font_library.library) != 0) {
    g_font_library.library = nullptr;
    return 0;
  }
  for (const char* name : kUnusedDrivers)
    if (FT_Module module = FT_Get_Module(g_font_library.library, name))
      FT_Remove_Module(g_font_library.library, module);
  return 1;
}

// The style's face opened from its file, or null when there is none.
cairo_font_face_t* open_face(int style, FT_Face* opened) {
  if (!g_pdf_font_files.searched) find_font_files();
  const char* path = g_pdf_font_files.paths[style];
  if (!path[0] || !open_library()) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(g_font_library.library, path, 0, &face) != 0) {
    if (g_font_library.open_faces == 0) {
      FT_Done_FreeType(g_font_library.library);
      g_font_library.library = nullptr;
    }
    return nullptr;
  }
  ++g_font_library.open_faces;
  cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
  if (cairo_font_face_set_user_data(font, &kFaceKey, face, close_face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(font);
    close_face(face);
    return nullptr;
  }
  *opened = face;
  return font;
}

struct PdfJob {
  cairo_t* cr;
  int pages;
  // The faces opened from their files, per style; null = fontconfig's.
  cairo_font_face_t* faces[4];
  FT_Face ft_faces[4];  // of the faces opened from their files
  int faces_tried[4];
  // Glyph numbers of the font per style and character; 0 = not looked up,
  // the glyph number + 1 otherwise.
  unsigned long glyph_index[4][256];
};

void select_style(PdfJob* job, int style) {
  style &= 3;
  if (!job->faces_tried[style]) {
    job->faces_tried[style] = 1;
    job->faces[style] = open_face(style, &job->ft_faces[style]);
  }
  if (job->faces[style]) {
    cairo_set_font_face(job->cr, job->faces[style]);
    return;
  }
  cairo_select_font_face(job->cr, kFontFamily,
                         (style & kStyleItalic) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         (style & kStyleBold) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

// The Unicode character of a code page 437 byte (its glyph's UTF-8 is at
// most three bytes long).
unsigned long unicode_of(uint8_t ch) {
  const auto* utf8 = reinterpret_cast<const unsigned char*>(cp437_to_utf8(ch));
  if (utf8[0] < 0x80) return utf8[0];
  if (utf8[0] < 0xe0) return (utf8[0] & 0x1fu) << 6 | (utf8[1] & 0x3fu);
  return (utf8[0] & 0x0fu) << 12 | (utf8[1] & 0x3fu) << 6 | (utf8[2] & 0x3fu);
}

unsigned long glyph_of(PdfJob* job, int style, uint8_t ch) {
  unsigned long& slot = job->glyph_index[style & 3][ch];
  if (slot) return slot - 1;
  // A face opened from its file is asked directly, as cairo would ask it.
  if (FT_Face face = job->ft_faces[style & 3]) {
    unsigned long index = FT_Get_Char_Index(face, unicode_of(ch));
    slot = index + 1;
    return index;
  }
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  const char* text = cp437_to_utf8(ch);
  cairo_status_t status = cairo_scaled_font_text_to_glyphs(
      cairo_get_scaled_font(job->cr), 0, 0, text, static_cast<int>(std::strlen(text)), &glyphs,
      &count, nullptr, nullptr, nullptr);
  unsigned long index = 0;
  if (status == CAIRO_STATUS_SUCCESS && count > 0) index = glyphs[0].index;
  cairo_glyph_free(glyphs);
  slot = index + 1;
  return index;
}

void set_font_size(cairo_t* cr, double cell_width, double height) {
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, cell_width / kFontAdvance, height);
  cairo_set_font_matrix(cr, &matrix);
}

// Whether a glyph is drawn in the font of the given one: the same style,
// cell and height.
int same_font(const RenderGlyph& glyph, const RenderGlyph& font) {
  return glyph.style == font.style && glyph.cell_width == font.cell_width &&
         glyph.height == font.height;
}

// Which glyphs of the page being drawn are drawn already.
uint8_t g_glyph_drawn[kRenderGlyphMax];

// Draws the page's glyphs in the font of first, from first on, in runs;
// returns the first glyph of a font not drawn yet, or null. Choosing the
// font and starting a run cost far more than a glyph, so each font is
// chosen once per page however its glyphs interleave with others'.
const RenderGlyph* draw_font(PdfJob* job, const RenderedPage* page, const RenderGlyph* first) {
  cairo_t* cr = job->cr;
  const RenderGlyph font = *first;
  const int style = font.style;
  select_style(job, style);
  set_font_size(cr, font.cell_width, font.height);
  // Glyph numbers belong to the face, which only the style chooses.
  const unsigned long* numbers = job->glyph_index[style & 3];
  constexpr int kRun = 256;
  cairo_glyph_t run[kRun];
  int run_length = 0;
  const RenderGlyph* next = nullptr;
  for (int i = static_cast<int>(first - page->glyphs); i < page->glyph_count; ++i) {
    const RenderGlyph& glyph = page->glyphs[i];
    if (!same_font(glyph, font)) {
      if (!next && !g_glyph_drawn[i]) next = &glyph;
      continue;
    }
    g_glyph_drawn[i] = 1;
    if (run_length == kRun) {
      cairo_show_glyphs(cr, run, run_length);
      run_length = 0;
    }
    unsigned long number = numbers[glyph.ch];
    cairo_glyph_t& shown = run[run_length++];
    shown.index = number ? number - 1 : glyph_of(job, style, glyph.ch);
    shown.x = glyph.x;
    shown.y = glyph.y;
  }
  if (run_length > 0) cairo_show_glyphs(cr, run, run_length);
  return next;
}

int draw_page(const RenderedPage* page, void* context) {
  PdfJob* job = static_cast<PdfJob*>(context);
  cairo_t* cr = job->cr;
  for (int i = 0; i < page->rule_count; ++i) {
    const RenderRule& rule = page->rules[i];
    double grey = rule.grey / 100.0;
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_rectangle(cr, rule.x, rule.y, rule.width, rule.height);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  std::memset(g_glyph_drawn, 0, static_cast<size_t>(page->glyph_count));
  const RenderGlyph* first = page->glyph_count > 0 ? page->glyphs : nullptr;
  while (first) first = draw_font(job, page, first);
  cairo_show_page(cr);
  ++job->pages;
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

struct PdfStream {
  PrinterSink sink;
  void* context;
  int failed;
};

cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
  PdfStream* stream = static_cast<PdfStream*>(closure);
  if (!stream->failed && !stream->sink(stream->context, data, length)) stream->failed = 1;
  return stream->failed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

}  // namespace

PdfFontFiles g_pdf_font_files;

int write_job_pdf(const uint8_t* bytes, size_t length, PrinterFamily family, PrinterSink sink,
                  void* context) {
  // cairo does not always report a write of its stream that failed, so
  // every failure is kept here, and once one failed nothing more is taken.
  PdfStream stream = {sink, context, 0};
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(write_to_sink, &stream, kPaperWidth, kPaperHeight);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return -1;
  }
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, kFixedDate);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, kFixedDate);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "ZI93");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "New York State return, 1993");

  static PdfJob job;
  std::memset(&job, 0, sizeof job);
  job.cr = cairo_create(surface);
  int rendered = render_print_job(bytes, length, family, draw_page, &job);
  if (rendered == 0 && cairo_status(job.cr) == CAIRO_STATUS_SUCCESS) cairo_show_page(job.cr);
  int ok = rendered >= 0 && cairo_status(job.cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(job.cr);
  cairo_surface_finish(surface);
  ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && !stream.failed;
  cairo_surface_destroy(surface);
  for (cairo_font_face_t* face : job.faces) cairo_font_face_destroy(face);
  // A job is rare and the program runs for hours: the font caches are let
  // go after each one rather than held for the rest of the run; the last
  // of them closes the faces opened from their files.
  cairo_debug_reset_static_data();
  FcFini();
  if (!ok) return -1;
  return rendered == 0 ? 1 : rendered;
}

// The PDF side of the printed pages, through cairo: rules first, then the
// glyphs, each at the left end of its own character cell so that columns
// stay where the printer put them, whatever the font's own advance.
#include "print/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstring>

#include "platform/cp437.h"

namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";
// The monospaced font's advance is 0.602 of its size: a glyph is scaled
// across to fill exactly one cell of the pitch it was printed in.
constexpr double kFontAdvance = 0.602;
constexpr const char* kFixedDate = "1994-01-01T00:00:00Z";

struct PdfJob {
  cairo_t* cr;
  int pages;
  // Glyph numbers of the font per style and character; 0 = not looked up,
  // the glyph number + 1 otherwise.
  unsigned long glyph_index[4][256];
};

void select_style(cairo_t* cr, int style) {
  cairo_select_font_face(cr, kFontFamily,
                         (style & kStyleItalic) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         (style & kStyleBold) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

unsigned long glyph_of(PdfJob* job, int style, uint8_t ch) {
  unsigned long& slot = job->glyph_index[style & 3][ch];
  if (slot) return slot - 1;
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
  constexpr int kRun = 256;
  cairo_glyph_t run[kRun];
  int run_length = 0;
  int style = -1;
  float cell = 0.0f;
  float height = 0.0f;
  for (int i = 0; i <= page->glyph_count; ++i) {
    const RenderGlyph* glyph = i < page->glyph_count ? &page->glyphs[i] : nullptr;
    int changes = !glyph || glyph->style != style || glyph->cell_width != cell || glyph->height != height;
    if (run_length > 0 && (changes || run_length == kRun)) {
      cairo_show_glyphs(cr, run, run_length);
      run_length = 0;
    }
    if (!glyph) break;
    if (changes) {
      style = glyph->style;
      cell = glyph->cell_width;
      height = glyph->height;
      select_style(cr, style);
      set_font_size(cr, cell, height);
      // A new face has glyph numbers of its own only by style; sizes share them.
    }
    run[run_length].index = glyph_of(job, style, glyph->ch);
    run[run_length].x = glyph->x;
    run[run_length].y = glyph->y;
    ++run_length;
  }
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
  // A job is rare and the program runs for hours: the font caches are let
  // go after each one rather than held for the rest of the run.
  cairo_debug_reset_static_data();
  FcFini();
  if (!ok) return -1;
  return rendered == 0 ? 1 : rendered;
}

// Printed pages as a PDF file: the pages that the renderer reads back from a
// print job, drawn on US Letter pages with a monospaced font (the code page
// 437 characters as their Unicode glyphs) and filled rules. The file is the
// same bytes for the same job: it carries no time stamp of its own.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/printer.h"
#include "print/page_render.h"

// The monospaced font's files, one per style (kStyleBold | kStyleItalic),
// looked for before the first job of a run: in `folder` alone when it is
// set, else in the folders where the font packages install them. A style
// whose file is found nowhere is drawn with the face fontconfig matches for
// the font's family name, which is slower to start than the rest of a PDF.
constexpr int kPdfFontPathMax = 512;
struct PdfFontFiles {
  const char* folder;
  int searched;                     // 0: look for the files again at the next job
  char paths[4][kPdfFontPathMax];   // "" = not found
};
extern PdfFontFiles g_pdf_font_files;

// Draws the job's pages as a PDF whose bytes go to sink. Returns the number
// of pages drawn (a job with nothing on it gives one blank page, so every
// PDF opens), or -1 when the PDF could not be drawn or any of its bytes
// could not be handed over: the caller must then not keep what it got.
int write_job_pdf(const uint8_t* bytes, size_t length, PrinterFamily family, PrinterSink sink,
                  void* context);

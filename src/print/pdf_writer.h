// Printed pages as a PDF file: the pages that the renderer reads back from a
// print job, drawn on US Letter pages with a monospaced font (the code page
// 437 characters as their Unicode glyphs) and filled rules. The file is the
// same bytes for the same job: it carries no time stamp of its own.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/printer.h"
#include "print/page_render.h"

// Draws the job's pages as a PDF whose bytes go to sink. Returns the number
// of pages drawn (a job with nothing on it gives one blank page, so every
// PDF opens), or -1 when the PDF could not be drawn or any of its bytes
// could not be handed over: the caller must then not keep what it got.
int write_job_pdf(const uint8_t* bytes, size_t length, PrinterFamily family, PrinterSink sink,
                  void* context);

// Printed pages as a PDF file: the pages that the renderer reads back from a
// print job, drawn on US Letter pages with a monospaced font (the code page
// 437 characters as their Unicode glyphs) and filled rules. The file is the
// same bytes for the same job: it carries no time stamp of its own.
#pragma once
#include <cstddef>
#include <cstdint>

#include "print/page_render.h"

// Writes the job's pages to host_path. Returns the number of pages written
// (a job with nothing on it gives one blank page, so every PDF opens), or
// -1 when the file could not be written.
int write_job_pdf(const uint8_t* bytes, size_t length, PrinterFamily family, const char* host_path);

// The page renderer reads whatever bytes a print job sent: the first byte
// picks the printer family, the rest is the job.
#include <cstddef>
#include <cstdint>

#include "print/page_render.h"

namespace {

int count_page(const RenderedPage* page, void* context) {
  auto* marks = static_cast<long*>(context);
  *marks += page->glyph_count + page->rule_count;
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  long marks = 0;
  render_print_job(data + 1, size - 1, printer_family_of(static_cast<char>('1' + data[0] % 6)),
                   count_page, &marks);
  return 0;
}

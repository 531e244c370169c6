// Reading help texts from the help files into the help buffer, and the
// lines of what was read.
#include "help/help_file.h"

#include <cstdio>

#include "platform/byte_reader.h"
#include "platform/bytes.h"
#include "platform/dosfs.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"

static_assert(kHelpBufferSize == kMenuTextPoolSize, "the help buffer is the menu text pool");

HelpText g_help = {};

namespace {

// Positions the file at the topic's text; false when the topic has none.
// Offsets pointing into the header or past the file's end are no topic
// either: reading there would show the header's bytes or nothing at all.
bool seek_topic(DosFile* file, int topic) {
  if (topic > kHelpLastTopic) return false;
  uint8_t header[kHelpHeaderBytes];
  if (dos_read(file, header, kHelpHeaderBytes) != kHelpHeaderBytes) return false;
  uint32_t offset = get_u32le(header + (topic - 1) * 4);
  int32_t size = dos_file_size(file);
  if (offset < static_cast<uint32_t>(kHelpHeaderBytes) || size < 0 ||
      offset >= static_cast<uint32_t>(size))
    return false;
  return dos_seek(file, static_cast<int32_t>(offset), SEEK_SET) != 0;
}

// Reads the items into the buffer. A line that would not fit with its end
// mark ends the text before it, so the buffer only ever holds whole lines.
void read_items(ByteReader* reader) {
  uint8_t* text = g_help.text;
  int used = 0;
  uint8_t byte;
  while (read_byte(reader, &byte)) {
    if (byte == kHelpTextEnd) break;
    if (byte == kHelpAnchorItem) {
      uint8_t n;
      if (!read_byte(reader, &n)) break;
      // An anchor the table has no place for is ignored.
      if (n < kHelpAnchorCount) {
        g_help.anchors[n] = used;
        g_help.anchors_given |= 1u << n;
      }
      continue;
    }
    int line = used;
    bool fits = true;
    bool ended = false;
    for (;;) {
      if (byte == kHelpLineEnd) {
        ended = true;
        break;
      }
      if (byte == 0) {
        // A NUL would end the stored line early, so it is not stored; after
        // the word prefix it is the word that draws nothing, and both go.
        if (line > used && text[line - 1] == kHelpWordPrefix) --line;
      } else {
        if (line + 1 >= kHelpBufferSize) {
          fits = false;
          break;
        }
        text[line++] = byte;
      }
      if (!read_byte(reader, &byte)) break;
    }
    if (!fits) break;
    text[line++] = 0;
    used = line;
    // A file that ends inside a line ends the line and the text there.
    if (!ended) break;
  }
  g_help.text_end = used;
}

}  // namespace

MessageCode load_help_text(int topic, const char* file_name) {
  DosFile* file = open_program_file(file_name, "rb");
  if (!file) return kMsgHelpOnHardDrive;
  if (topic > 0 && !seek_topic(file, topic)) {
    dos_close(file);
    return kMsgHelpNotAvailable;
  }
  if (g_definition_notice.show) g_definition_notice.show(kWorkingStatus);
  // The buffer is the menu text pool: the menu screens file must be read
  // again before its screens are drawn.
  g_return.catalog[kMenuForm].copy_count = 0;
  g_help.text = reinterpret_cast<uint8_t*>(g_return.menu_tables.text_block);
  for (int& anchor : g_help.anchors) anchor = 0;
  g_help.anchors_given = 0;
  g_help.text_end = 0;
  g_help.first_shown = 0;
  static ByteReader reader;
  reader = ByteReader{file, {}, 0, 0};
  read_items(&reader);
  dos_close(file);
  if (g_definition_notice.clear) g_definition_notice.clear();
  return 0;
}

int next_help_line(int position) {
  while (position < g_help.text_end && g_help.text[position] != 0) ++position;
  return position < g_help.text_end ? position + 1 : g_help.text_end;
}

int previous_help_line(int position) {
  if (position <= 0) return 0;
  int p = position - 1;  // the end mark of the line before
  while (p > 0 && g_help.text[p - 1] != 0) --p;
  return p;
}

int help_line_text(int position, char* out, int size) {
  int n = 0;
  auto put = [&](uint8_t ch) {
    if (n + 1 < size) out[n++] = static_cast<char>(ch);
  };
  walk_help_line(position, put, [&]() { put('`'); });
  if (size > 0) out[n] = 0;
  return n;
}

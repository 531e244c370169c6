// Loading help texts into the viewer's buffer and the viewer itself: its
// page drawing, its position mark and its keys.
#include "help/help_text.h"

#include <cstdio>

#include "platform/byte_reader.h"
#include "platform/bytes.h"
#include "platform/dosfs.h"
#include "platform/screen_words.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

static_assert(kHelpBufferSize == kMenuTextPoolSize, "the viewer shares the menu text pool");

HelpViewer g_help = {};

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

uint8_t byte_at(int position) { return g_help.text[position]; }

int next_line(int position) {
  while (position < g_help.text_end && byte_at(position) != 0) ++position;
  return position < g_help.text_end ? position + 1 : g_help.text_end;
}

int previous_line(int position) {
  if (position <= 0) return 0;
  int p = position - 1;  // the end mark of the line before
  while (p > 0 && byte_at(p - 1) != 0) --p;
  return p;
}

int lines_back(int position, int count) {
  for (int i = 0; i < count && position > 0; ++i) position = previous_line(position);
  return position;
}

int anchor_one() { return g_help.anchors[1]; }

// Walks one stored line as the format reads it: put(ch) for each character
// shown, toggle() for each switch of the highlight. An escape that the
// line's end cuts short ends the walk and shows nothing of itself.
template <typename Put, typename Toggle>
void walk_line(int position, Put put, Toggle toggle) {
  int p = position;
  while (p < g_help.text_end && byte_at(p) != 0) {
    uint8_t b = byte_at(p);
    if (b == kHelpRunEscape) {
      if (byte_at(p + 1) == 0 || byte_at(p + 2) == 0) return;
      int count = byte_at(p + 1);
      uint8_t ch = byte_at(p + 2);
      for (int i = 0; i < count; ++i) put(ch);
      p += 3;
    } else if (b >= 127 && b <= kHelpWordPrefix) {
      int code = b;
      if (b == kHelpWordPrefix) {
        if (byte_at(p + 1) == 0) return;
        code = byte_at(p + 1);
        p += 2;
      } else {
        p += 1;
      }
      const char* word = expand_word(code);
      for (int i = 0; word[i] != 0; ++i) put(static_cast<uint8_t>(word[i]));
    } else if (b == kHelpHighlight) {
      toggle();
      p += 1;
    } else {
      put(b);
      p += 1;
    }
  }
}

// One stored line at a row, clipped at the box's inner edge. The space that
// a switch draws takes the attribute it switches to.
void draw_help_line(int row, int position) {
  const uint8_t normal = g_attrs.menu;
  const uint8_t highlighted = g_attrs.menu_key;
  bool high = false;
  int column = kHelpTextColumn;
  auto put = [&](uint8_t ch) {
    if (column <= kHelpLastColumn) put_char(row, column, ch);
    ++column;
  };
  g_ui.current_attr = normal;
  walk_line(position, put, [&]() {
    high = !high;
    g_ui.current_attr = high ? highlighted : normal;
    if (column > kHelpTextColumn) put(' ');
  });
  g_ui.current_attr = normal;
}

}  // namespace

bool load_help_text(int topic, const char* file_name) {
  DosFile* file = open_program_file(file_name, "rb");
  if (!file) {
    show_message(kMsgHelpOnHardDrive);
    return false;
  }
  if (topic > 0 && !seek_topic(file, topic)) {
    dos_close(file);
    show_message(kMsgHelpNotAvailable);
    return false;
  }
  show_status(kWorkingStatus);
  // The buffer is the menu text pool: the menu screens file must be read
  // again before its screens are drawn.
  g_catalog[kMenuForm].copy_count = 0;
  g_help.text = reinterpret_cast<uint8_t*>(g_menu_tables.text_block);
  for (int& anchor : g_help.anchors) anchor = 0;
  g_help.anchors_given = 0;
  g_help.text_end = 0;
  g_help.first_shown = 0;
  static ByteReader reader;
  reader = ByteReader{file, {}, 0, 0};
  read_items(&reader);
  dos_close(file);
  clear_status();
  return true;
}

int next_help_line(int position) { return next_line(position); }

int help_line_text(int position, char* out, int size) {
  int n = 0;
  auto put = [&](uint8_t ch) {
    if (n + 1 < size) out[n++] = static_cast<char>(ch);
  };
  walk_line(position, put, [&]() { put('`'); });
  if (size > 0) out[n] = 0;
  return n;
}

int help_page_end() {
  int position = g_help.first_shown;
  for (int i = 0; i < kHelpPageLines && position < g_help.text_end; ++i) position = next_line(position);
  return position;
}

int help_mark_row() {
  int first = anchor_one();
  if (g_help.first_shown <= first) return kHelpFirstRow + 1;
  int total = g_help.text_end - first;
  if (total <= 0) return kHelpFirstRow + 1;
  int after = g_help.text_end - help_page_end();
  int row = kHelpFirstRow + 21 * (total - after) / total;
  if (row < kHelpFirstRow + 1) row = kHelpFirstRow + 1;
  if (row > kHelpFirstRow + 18) row = kHelpFirstRow + 18;
  return row;
}

void draw_help_page() {
  draw_box(kHelpBoxTop, kHelpBoxLeft, kHelpBoxBottom, kHelpBoxRight);
  int position = g_help.first_shown;
  for (int i = 0; i < kHelpPageLines && position < g_help.text_end; ++i) {
    draw_help_line(kHelpFirstRow + i, position);
    position = next_line(position);
  }
  g_ui.current_attr = g_attrs.box;
  put_char(kHelpFirstRow, kHelpBoxLeft, kHelpUpMark);
  put_char(kHelpFirstRow + kHelpPageLines - 1, kHelpBoxLeft, kHelpDownMark);
  put_char(help_mark_row(), kHelpBoxLeft, kHelpPositionMark);
  if (position >= g_help.text_end) {
    g_ui.current_attr = g_attrs.menu_key;
    put_text(kHelpBoxBottom, kHelpEndNoticeColumn, kHelpEndNotice);
  }
}

void move_help_view(KeyCode key) {
  int& first = g_help.first_shown;
  switch (key) {
    case kKeyHome:
      first = anchor_one();
      break;
    case kKeyUp:
      if (first == anchor_one()) beep();
      else if (first < anchor_one()) first = anchor_one();
      else first = previous_line(first);
      break;
    case kKeyPgUp: {
      if (first == anchor_one()) {
        beep();
        break;
      }
      int back = lines_back(first, kHelpPageLines);
      first = back < anchor_one() ? anchor_one() : back;
      break;
    }
    case kKeyEnd:
      first = lines_back(g_help.text_end, kHelpPageLines);
      break;
    case kKeyDown: {
      int next = next_line(first);
      if (next >= g_help.text_end) beep();
      else first = next;
      break;
    }
    case kKeyPgDn: {
      int end = help_page_end();
      if (end >= g_help.text_end) beep();
      else first = end;
      break;
    }
    default:
      beep();
      break;
  }
}

KeyCode view_help_text(int anchor) {
  g_help.first_shown = anchor >= 0 && anchor < kHelpAnchorCount ? g_help.anchors[anchor] : 0;
  hide_cursor();
  for (;;) {
    draw_help_page();
    wait_key();
    KeyCode key = read_key();
    if (key == kKeyEsc || key == kKeyF2 || key == kKeyF10) return key;
    move_help_view(key);
  }
}

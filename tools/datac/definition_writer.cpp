// Turns a parsed definition into the item bytes that the program reads: page
// markers for every page up to the last, the screen texts and lines of each
// page, and the closing "~". Checks the limits of the working tables and the
// pools, and lays out the value slots of packed and fixed layouts.
#include "datac/datac.h"
#include "datac/source_util.h"

namespace {

// A page opens with this byte and its number, where an item would have its row. The error table
// limits rows to 1..25, so '-' (45) and '~' (126) cannot be taken for one.
constexpr char kPageMarker = '-';
constexpr char kEnd = '~';
constexpr uint8_t kFieldEnd = 0xFF;
constexpr uint8_t kTextCode = 10;
constexpr uint8_t kMenuTextCode = 11;
// The low four bits of the third item byte hold the text code or the line's kind, the bits above
// them the colour class or the highlight. The kind codes 0 to 9 fit below the shift.
constexpr int kClassShift = 4;
// Shares a byte with the width, so a width must stay below 128 to be told apart from the flag.
constexpr uint8_t kWidthNotInput = 0x80;

// Values that occupy the same bytes in the same way: text of one width, one
// character, a 16-bit or a 32-bit number.
int same_value_shape(int kind_a, int width_a, int kind_b, int width_b) {
  // The size comparison below matters for text alone, since the other shapes have one size each.
  // Text of width 8 and of width 9 take 9 and 10 bytes and do not match, while kinds B and Y match
  // at any width.
  auto shape = [](int kind) {
    if (kind == kKindA) return 0;
    if (kind == kKindB || kind == kKindY) return 1;
    if (kind == kKindI) return 2;
    return 3;
  };
  return shape(kind_a) == shape(kind_b) && measure_value(kind_a, width_a) == measure_value(kind_b, width_b);
}

// Half open: end is the first byte after the value. The text in what goes into the overlap
// message.
struct Range {
  int begin, end;
  std::string what;
};

// Ranges that merely touch do not clash: with 0..4 taken, 4..6 gives 4 < 4, which is false. The
// result points into the vector, so use it before the next push_back.
const Range* overlapping(const std::vector<Range>& ranges, int begin, int end) {
  for (const Range& range : ranges)
    if (begin < range.end && range.begin < end) return &range;
  return nullptr;
}

std::string line_title(const LineSource& line, size_t index) {
  return line.name.empty() ? "line " + std::to_string(index) : line.name;
}

int lay_out_packed(const DefinitionSource& def, const std::vector<const LineSource*>& lines,
                   CompiledDefinition* out, Diagnostics* diag) {
  int offset = 0;
  const int size = kDatacDataSizes[def.form];
  for (const LineSource* line : lines) {
    offset = align_slot(offset, line->kind);
    out->offsets.push_back(static_cast<int16_t>(offset));
    offset += measure_value(line->kind, line->width);
    if (offset > size) {
      report(diag, line->pos, kErrDataSize,
             "form " + std::to_string(def.form) + " holds " + std::to_string(size) + " bytes");
      return 0;
    }
  }
  return 1;
}

// First gathers the area slots that this form can see, then places each line in a named slot, at a
// given offset, or after the line before it. The areas come first because a line without a slot
// name must keep clear of them.
int lay_out_fixed(const DefinitionSource& def, const std::vector<const LineSource*>& lines,
                  const std::vector<SlotArea>& areas, CompiledDefinition* out, Diagnostics* diag) {
  const int form = def.form;
  const int size = kDatacDataSizes[form];
  std::vector<Range> area_ranges;
  std::vector<const AreaSlot*> visible;
  for (const SlotArea& area : areas) {
    for (const AreaSlot& slot : area.slots) {
      // Bit n stands for form n. Two slots may share bytes as long as no form sees both of them.
      if (!(slot.forms & (1u << form))) continue;
      const Range* clash = overlapping(area_ranges, slot.offset, slot.offset + slot.size);
      if (clash) {
        report(diag, slot.pos, kErrSlotOverlap, slot.name + " and " + clash->what + " in form " + std::to_string(form));
        return 0;
      }
      area_ranges.push_back(Range{slot.offset, slot.offset + slot.size, area.name + "." + slot.name});
      visible.push_back(&slot);
    }
  }
  std::vector<Range> used;
  int next = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const LineSource& line = *lines[i];
    int bytes = measure_value(line.kind, line.width);
    int offset = 0;
    const AreaSlot* named = nullptr;
    if (line.slot_mode == kSlotNamed) {
      for (const AreaSlot* slot : visible)
        if (slot->name == line.slot_name) named = slot;
      if (!named) {
        report(diag, line.pos, kErrSlotUnknown, line.slot_name);
        return 0;
      }
      if (!same_value_shape(line.kind, line.width, named->kind, named->width)) {
        report(diag, line.pos, kErrSlotKind, line.slot_name);
        return 0;
      }
      offset = named->offset;
    } else if (line.slot_mode == kSlotAt) {
      offset = line.slot_offset;
    } else {
      // Continues from the line before in source order, not from the highest byte used: after a
      // named slot at 40 of 4 bytes, the next line starts at 44.
      offset = align_slot(next, line.kind);
    }
    if (offset + bytes > size) {
      report(diag, line.pos, kErrDataSize,
             "form " + std::to_string(form) + " holds " + std::to_string(size) + " bytes; the slot ends at " +
                 std::to_string(offset + bytes));
      return 0;
    }
    const Range* clash = overlapping(used, offset, offset + bytes);
    // A named line lies on its own area slot by design, so it is tested against the lines alone; a
    // second line naming the same slot is caught there. Other lines must also avoid area slots
    // that no line has claimed.
    if (!clash && !named) clash = overlapping(area_ranges, offset, offset + bytes);
    if (clash) {
      report(diag, line.pos, kErrSlotOverlap, line_title(line, i) + " and " + clash->what);
      return 0;
    }
    used.push_back(Range{offset, offset + bytes, line_title(line, i)});
    out->slots.push_back(static_cast<int16_t>(offset));
    next = offset + bytes;
  }
  return 1;
}

void put_byte(std::string* bytes, int value) { *bytes += static_cast<char>(static_cast<uint8_t>(value)); }

}  // namespace

// Checks the limits and computes the layout before it writes a byte. The definition needs at least
// one page, and its pages must rise in number. A result of 0 comes with a report, and out may then
// be partly filled.
int compile_definition(const DefinitionSource& def, const std::vector<SlotArea>& areas,
                       int* label_pool_used, CompiledDefinition* out, Diagnostics* diag) {
  const int menu = def.screens != 0;
  const int text_limit = menu ? kMenuTextPoolSize : kFormTextBlockSize;
  const int label_limit = menu ? kMenuLabelPoolSize : kFormLabelPoolSize;
  // A menu counts its labels from zero, but forms share one pool: the caller passes the same
  // counter from form to form.
  int labels = menu ? 0 : *label_pool_used;
  *out = CompiledDefinition{};
  std::vector<const LineSource*> lines;
  int records = 0;
  for (const PageSource& page : def.pages) {
    for (const RecordSource& record : page.records) {
      // Counted over the whole definition, not per page. This test and the one for lines both let
      // exactly the limit through.
      if (++records > kDefinitionItemLimit) {
        report(diag, record.pos, kErrTooManyRecords, "");
        return 0;
      }
    }
    for (const LineSource& line : page.lines) {
      if (static_cast<int>(lines.size()) >= kDefinitionItemLimit) {
        report(diag, line.pos, kErrTooManyLines, "");
        return 0;
      }
      for (const LineSource* other : lines) {
        if (!line.name.empty() && other->name == line.name) {
          report(diag, line.pos, kErrName, line.name + " names two lines");
          return 0;
        }
      }
      if (!line.label.empty()) {
        // A label costs one byte more than its characters, so one of 5 characters takes 6. A line
        // without a label costs nothing.
        labels += static_cast<int>(line.label.size()) + 1;
        if (labels > label_limit) {
          report(diag, line.pos, kErrLabelPool, std::to_string(label_limit) + " bytes");
          return 0;
        }
      }
      if (line.slot_given && (menu || !has_fixed_layout(def.form))) {
        report(diag, line.pos, kErrSlotFlag, "");
        return 0;
      }
      lines.push_back(&line);
      out->names.push_back(line.name);
      out->kinds.push_back(static_cast<uint8_t>(line.kind));
      out->widths.push_back(static_cast<uint8_t>(line.width));
    }
  }
  if (!menu && has_fixed_layout(def.form)) {
    if (!lay_out_fixed(def, lines, areas, out, diag)) return 0;
    // A fixed form fills both lists with the same values, a packed form fills offsets alone, and a
    // menu leaves both empty.
    out->offsets = out->slots;
  } else if (!menu) {
    if (!lay_out_packed(def, lines, out, diag)) return 0;
  }

  std::string& bytes = out->bytes;
  int text_bytes = 0;
  int last_page = def.pages.back().number;
  size_t next_page = 0;
  for (int p = 1; p <= last_page; ++p) {
    put_byte(&bytes, kPageMarker);
    put_byte(&bytes, p);
    // A page the source leaves out is written empty, so that every page up to
    // the last has its bounds.
    if (next_page >= def.pages.size() || def.pages[next_page].number != p) continue;
    // Moves on only when the page is written. Pages 1 and 3 give marker 1 and its items, marker 2
    // with nothing, then marker 3 and its items.
    const PageSource& page = def.pages[next_page++];
    for (const RecordSource& record : page.records) {
      std::string encoded;
      if (record.box) {
        encoded = record.text;
      } else if (!encode_screen_text(record.text, !record.menu_item, &encoded)) {
        report(diag, record.pos, kErrCharacter, "");
        return 0;
      }
      // The pool is measured on the encoded text plus its end byte, not on the source text.
      text_bytes += static_cast<int>(encoded.size()) + 1;
      if (text_bytes > text_limit) {
        report(diag, record.pos, kErrTextPool, std::to_string(text_limit) + " bytes");
        return 0;
      }
      put_byte(&bytes, record.row);
      put_byte(&bytes, record.column);
      // The shift binds before the |, so a menu item of colour class 3 gives 11 | 48 = 59.
      put_byte(&bytes, (record.menu_item ? kMenuTextCode : kTextCode) | record.colour_class << kClassShift);
      bytes += encoded;
      put_byte(&bytes, kFieldEnd);
    }
    for (const LineSource& line : page.lines) {
      put_byte(&bytes, line.row);
      put_byte(&bytes, line.column);
      put_byte(&bytes, line.kind | (line.highlighted ? 1 << kClassShift : 0));
      put_byte(&bytes, line.width | (line.not_input ? kWidthNotInput : 0));
      // With neither support form nor label, the end byte directly follows the width. If either is
      // present the support form byte is written first, as 0 when there is only a label.
      if (line.support_form == 0 && line.label.empty()) {
        put_byte(&bytes, kFieldEnd);
        continue;
      }
      put_byte(&bytes, line.support_form);
      bytes += line.label;
      put_byte(&bytes, kFieldEnd);
    }
  }
  put_byte(&bytes, kEnd);
  out->text_bytes = text_bytes;
  out->label_bytes = menu ? labels : labels - *label_pool_used;
  // Updated on success alone, so a form that fails takes nothing from the shared pool.
  if (!menu) *label_pool_used = labels;
  return 1;
}

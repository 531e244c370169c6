// A slot area: named slots of a fixed layout that several forms share (the
// main forms 1, 2 and 3 keep their common values at the same places, so the
// calculations reach them by one name whichever main form the return has).
#include "datac/datac.h"
#include "datac/source_util.h"

namespace {

// Gathers the form numbers from words[from] to the end into a bit set: "1 2 3" gives bits 1, 2 and
// 3, which is 14. A repeated number changes nothing. After a failure *forms may hold the bits read
// so far, so callers must drop it.
int parse_forms(const std::vector<std::string>& words, size_t from, uint32_t allowed, uint32_t* forms,
                const SourcePos& pos, Diagnostics* diag) {
  *forms = 0;
  for (size_t i = from; i < words.size(); ++i) {
    int form = 0;
    if (!parse_int(words[i], 1, kFormCount - 1, &form)) {
      report(diag, pos, kErrNumber, "form " + words[i]);
      return 0;
    }
    if (!has_fixed_layout(form) || !(allowed & (1u << form))) {
      report(diag, pos, kErrArea, "form " + words[i] + " cannot use this area");
      return 0;
    }
    *forms |= 1u << form;
  }
  if (*forms == 0) {
    report(diag, pos, kErrArea, "no forms given");
    return 0;
  }
  return 1;
}

// The kind of a slot: a kind letter, and for text its width ("A30").
int parse_slot_kind(const std::string& word, int* kind, int* width) {
  if (word.empty()) return 0;
  *kind = kind_of_letter(word.substr(0, 1));
  if (*kind < 0) return 0;
  // Text alone takes a width, so "A30" gives 30. Every other kind must be the bare letter, and its
  // width is set to 0.
  if (*kind == kKindA) return parse_int(word.substr(1), 0, kMaxFieldWidth, width);
  *width = 0;
  return word.size() == 1;
}

// A slot sits at one offset in all its forms, so the form with the least data bounds it. Without
// any form bit the result would be 65535, but parse_forms never accepts an empty set.
uint16_t smallest_data_size(uint32_t forms) {
  uint16_t size = 0xFFFF;
  for (int form = 1; form < kFormCount; ++form)
    if ((forms & (1u << form)) && kDatacDataSizes[form] < size) size = kDatacDataSizes[form];
  return size;
}

}  // namespace

int parse_area_source(const std::string& file, const std::vector<std::string>& lines, SlotArea* out,
                      Diagnostics* diag) {
  std::vector<std::string> words;
  int directive_line = first_directive(lines, &words);
  out->pos = SourcePos{file, directive_line};
  if (words.size() < 4 || words[0] != "area" || words[2] != "forms") {
    report(diag, out->pos, kErrDirective, "an area starts with \"area NAME forms F...\"");
    return 0;
  }
  if (!is_line_name(words[1])) {
    report(diag, out->pos, kErrName, words[1]);
    return 0;
  }
  out->name = words[1];
  if (!parse_forms(words, 3, 0xFFFFFFFFu, &out->forms, out->pos, diag)) return 0;
  int next = 0;
  // directive_line counts from 1, so used as an index from 0 it already points at the line after
  // the directive.
  for (size_t i = static_cast<size_t>(directive_line); i < lines.size(); ++i) {
    SourcePos pos{file, static_cast<int>(i) + 1};
    if (is_blank_or_comment(lines[i])) continue;
    std::vector<std::string> w = split_words(lines[i]);
    if (w[0] != "slot" || w.size() < 4 || (w.size() > 4 && w[4] != "forms")) {
      report(diag, pos, kErrSyntax, "\"slot NAME KIND @OFFSET|@+ [forms F...]\"");
      return 0;
    }
    AreaSlot slot;
    slot.pos = pos;
    if (!is_line_name(w[1])) {
      report(diag, pos, kErrName, w[1]);
      return 0;
    }
    // Names must differ across the whole area, even between slots that share no form.
    for (const AreaSlot& other : out->slots) {
      if (other.name == w[1]) {
        report(diag, pos, kErrName, w[1] + " is already a slot of this area");
        return 0;
      }
    }
    slot.name = w[1];
    if (!parse_slot_kind(w[2], &slot.kind, &slot.width)) {
      report(diag, pos, kErrKind, w[2]);
      return 0;
    }
    slot.size = measure_value(slot.kind, slot.width);
    if (w[3] == "@+") {
      slot.offset = align_slot(next, slot.kind);
    } else if (w[3][0] != '@' || !parse_int(w[3].substr(1), 0, 65535, &slot.offset)) {
      report(diag, pos, kErrNumber, w[3]);
      return 0;
    }
    // A slot serves all the area's forms unless it lists its own, and those must be a subset
    // because the area's bits are passed as the allowed set.
    slot.forms = out->forms;
    if (w.size() > 4 && !parse_forms(w, 5, out->forms, &slot.forms, pos, diag)) return 0;
    if (slot.offset + slot.size > smallest_data_size(slot.forms)) {
      report(diag, pos, kErrDataSize, slot.name + " ends at byte " + std::to_string(slot.offset + slot.size));
      return 0;
    }
    // Only slots with a form in common can collide. Ranges exclude their end: a slot at 10 of size
    // 4 ends at 14, so another may start at 14 but not at 13.
    for (const AreaSlot& other : out->slots) {
      if ((other.forms & slot.forms) && slot.offset < other.offset + other.size &&
          other.offset < slot.offset + slot.size) {
        report(diag, pos, kErrSlotOverlap, slot.name + " and " + other.name);
        return 0;
      }
    }
    // "@+" continues from the slot written last, even if an explicit offset put that one lower
    // than earlier slots or it serves other forms.
    next = slot.offset + slot.size;
    out->slots.push_back(slot);
  }
  return 1;
}

// A return is a tree of copies: copy 0 is the main form and every other copy
// hangs below one or two lines of its parent. A copy's LineFlags byte on its
// parent lines holds its CopyTable index, so every change of indices here
// ends with those bytes rebuilt. Copies of a multi-copy form may live in the
// work file; whatever changes a copy's data or flags makes it resident first.
#include "store/copy_table.h"

#include <cstring>

#include "form_lines.h"
#include "platform/dosfs.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"

namespace {

constexpr int kLabelWidth = 20;
constexpr int kLineLabelWidth = 3;

// Entries are numbered from 0, so the last usable index is kMaxCopies - 1. append_copy does not
// test for room, so a caller must ask here first.
bool table_full() { return g_return.copies.last_copy >= kMaxCopies - 1; }

// The label of a line of the form, read from its definition.
void label_of_line(int form, int line, char out[4]) {
  // resident_line answers for the loaded definition alone, hence the load_form first. If the load
  // fails the label comes out empty and the caller carries on.
  const LineRecord* record = load_form(form) ? resident_line(form, line) : nullptr;
  copy_line_label(out, record ? record->label : nullptr);
}

// --- the attachment table --------------------------------------------------------

bool has_attachment_rows(int form) {
  for (const AttachmentRow* row = kAttachments; row->support_form != kEndOfFormList; ++row)
    if (row->support_form == form) return true;
  return false;
}

// Whether a copy of the form can hang, through attachment rows, below this
// return's main form. The depth bound keeps a table with a cycle finite.
bool reaches_main_form(int form, int depth) {
  // Climbs from support form to parent form until it meets this return's main form; a different
  // main form ends that branch. On a return of main form 2, form 4 fails: its parents 5 and 6 lead
  // to main forms 1 and 3.
  if (form == return_main_form()) return true;
  if (is_main_form(form) || depth > kFormCount) return false;
  for (const AttachmentRow* row = kAttachments; row->support_form != kEndOfFormList; ++row)
    if (row->support_form == form && reaches_main_form(row->parent_form, depth + 1)) return true;
  return false;
}

}  // namespace

// Deleting an entry sets its form to 0 and leaves a hole until compact_copies runs, so an index
// within last_copy is not enough. Loops over the table rely on this test to step over holes.
int copy_in_use(int copy) {
  if (copy < 0 || copy >= kMaxCopies || copy > g_return.copies.last_copy) return 0;
  int form = g_return.copies.entries[copy].form;
  return form >= 1 && form < kFormCount;
}

int return_main_form() { return g_return.copies.entries[0].form; }

// The three main forms share one flags array, as only one of them is the return. A supporting form
// has one array for all its copies, and it holds the flags of whichever copy is resident.
uint8_t* line_flags_of(int form) { return form <= 3 ? g_return.store.main_flags : g_return.store.form_flags[form]; }

// The form tables hold one definition at a time. A null result means that another form is loaded
// or the line is outside 0..last_line, so load_form must come before this call.
const LineRecord* resident_line(int form, int line) {
  if (g_return.store.resident_definition != form || line < 0 || line > g_return.catalog[form].last_line) return nullptr;
  return &g_return.form_tables.lines[line];
}

void copy_line_label(char out[4], const char* label) {
  std::memset(out, 0, 4);
  for (int i = 0; label && i < kLineLabelWidth && label[i] != 0; ++i) out[i] = label[i];
}

int find_attachment(int form, const AttachmentRow** first, const AttachmentRow** last) {
  *first = nullptr;
  *last = nullptr;
  for (const AttachmentRow* row = kAttachments; row->support_form != kEndOfFormList; ++row) {
    if (row->support_form != form || !reaches_main_form(row->parent_form, 1)) continue;
    if (*first && row->parent_form != (*first)->parent_form) continue;
    if (!*first) *first = row;
    *last = row;
  }
  return *first != nullptr;
}

namespace {

// --- making entries ---------------------------------------------------------------

struct NewCopy {
  // The parent is named by form and copy number rather than by table index, so compacting the
  // table does not disturb the link.
  int form;
  int parent_form;
  int parent_copy_number;
  int first_line;
  int last_line;
  int chain_depth;
  char line_label[4];
};

// The keys of copy_key, beside the CopyTable: 0 = none given yet.
uint16_t g_copy_keys[kMaxCopies];
uint16_t g_last_copy_key = 0;

// Appends the entry, counts it and links it after the form's last copy.
int append_copy(const NewCopy& plan) {
  int index = g_return.copies.last_copy + 1;
  FormEntry& form = g_return.catalog[plan.form];
  CopyEntry& entry = g_return.copies.entries[index];
  entry = CopyEntry{};
  // The slot may have served an earlier copy; clearing its key keeps a key given for that copy
  // from finding this one.
  g_copy_keys[index] = 0;
  entry.form = static_cast<uint8_t>(plan.form);
  entry.copy_number = static_cast<uint8_t>(form.copy_count + 1);
  entry.parent_form = static_cast<uint8_t>(plan.parent_form);
  entry.parent_copy = static_cast<uint8_t>(plan.parent_copy_number);
  entry.parent_line = static_cast<uint8_t>(plan.first_line);
  entry.second_parent_line = static_cast<uint8_t>(plan.last_line);
  std::memcpy(entry.line_label, plan.line_label, sizeof entry.line_label);
  // An entry whose next_copy is its own index ends the form's chain; unlink_copy tests for this.
  entry.next_copy = static_cast<uint8_t>(index);
  entry.chain_depth = static_cast<uint8_t>(plan.chain_depth);
  std::memset(entry.description, ' ', kLabelWidth);
  entry.description[kLabelWidth] = 0;
  // A negative position means no record in the work file yet: write_copy appends one, and
  // select_copy starts such a copy with fresh data instead of reading it.
  entry.work_file_position = -1;
  g_return.copies.last_copy = static_cast<uint16_t>(index);
  form.copy_count = static_cast<uint8_t>(form.copy_count + 1);
  if (entry.copy_number == 1) form.first_copy = static_cast<uint8_t>(index);
  else if (copy_in_use(form.last_copy)) g_return.copies.entries[form.last_copy].next_copy = static_cast<uint8_t>(index);
  form.last_copy = static_cast<uint8_t>(index);
  return index;
}

// Points the parent's two attachment lines at the copy; the whole byte, so
// an override there is cleared.
void mark_parent_lines(int parent_form, int first_line, int last_line, int copy) {
  // These are the flags of the parent copy now resident, so the right parent copy must have been
  // selected before the call. The mask matches the one-byte line numbers kept in the entry.
  uint8_t* flags = line_flags_of(parent_form);
  flags[first_line & 0xFF] = static_cast<uint8_t>(copy);
  flags[last_line & 0xFF] = static_cast<uint8_t>(copy);
}

// --- deleting ----------------------------------------------------------------------

bool is_numeric_kind(int kind) {
  switch (kind) {
    case kKindI: case kKindN: case kKindDollar: case kKindPercent: case kKindZ: case kKindAt: case kKindX:
      return true;
    default:
      return false;
  }
}

void clear_numeric_value(const LineRecord* line) {
  if (!line || !line->value) return;
  int kind = line->kind & kKindCodeMask;
  if (!is_numeric_kind(kind)) return;
  std::memset(line->value, 0, kind == kKindI ? 2 : 4);
}

// Slots k of the per-copy arrays of forms 12 and 13 follow copy number k.
void move_result_slots_down(int form, int deleted_number) {
  // Only slots 1 and 2 take part. Deleting copy 1 moves slot 2 into slot 1; deleting copy 2 moves
  // nothing.
  ResultCells& c = g_return.results;
  for (int k = deleted_number; k >= 1 && k + 1 < 3; ++k) {
    if (form == 12) {
      c.nyc_code[k] = c.nyc_code[k + 1];
      c.nyc_tax[k] = c.nyc_tax[k + 1];
      c.nyc_wages[k] = c.nyc_wages[k + 1];
      c.nyc_self_employment[k] = c.nyc_self_employment[k + 1];
    } else {
      c.yonkers_code[k] = c.yonkers_code[k + 1];
      c.yonkers_tax[k] = c.yonkers_tax[k + 1];
      c.yonkers_wages[k] = c.yonkers_wages[k + 1];
      c.yonkers_self_employment[k] = c.yonkers_self_employment[k + 1];
    }
  }
}

// Takes the entry out of its form's chain and closes the gap in the copy numbers, without moving
// any table entry. The entry's own fields stay as they were, since delete_tree still reads them
// afterwards.
void unlink_copy(int copy) {
  CopyEntry& entry = g_return.copies.entries[copy];
  int form = entry.form;
  FormEntry& row = g_return.catalog[form];
  // A self-link means there is no successor. The chain has no back links, so the predecessor has
  // to be searched for; if the last copy goes, the predecessor gets the self-link.
  int successor = entry.next_copy == copy ? -1 : entry.next_copy;
  int predecessor = -1;
  for (int c = 0; c <= g_return.copies.last_copy; ++c)
    if (c != copy && copy_in_use(c) && g_return.copies.entries[c].form == form && g_return.copies.entries[c].next_copy == copy)
      predecessor = c;
  if (predecessor >= 0)
    g_return.copies.entries[predecessor].next_copy = static_cast<uint8_t>(successor >= 0 ? successor : predecessor);
  if (row.first_copy == copy) row.first_copy = static_cast<uint8_t>(successor >= 0 ? successor : 0);
  if (row.last_copy == copy) row.last_copy = static_cast<uint8_t>(predecessor >= 0 ? predecessor : 0);
  int number = entry.copy_number;
  // Both the form's later copies and the copies hanging below them are renumbered. With copies 1,
  // 2 and 3, deleting 2 turns 3 into 2, and children that named parent copy 3 now name 2.
  for (int c = 1; c <= g_return.copies.last_copy; ++c) {
    if (c == copy || !copy_in_use(c)) continue;
    CopyEntry& other = g_return.copies.entries[c];
    if (other.form == form && other.copy_number > number) --other.copy_number;
    if (other.parent_form == form && other.parent_copy > number) --other.parent_copy;
  }
  if (form == 12 || form == 13) move_result_slots_down(form, number);
}

// Children go first, while they can still be recognised by this copy's form and number; after
// unlink_copy that number may belong to the next copy. Indices stay put throughout because holes
// are left, so the loop can go on after a recursive call. Entry 0, the main form, is refused.
void delete_tree(int copy, int clear_parent_lines, int depth) {
  if (copy < 1 || !copy_in_use(copy) || depth > kMaxCopies) return;
  for (int c = 1; c <= g_return.copies.last_copy; ++c) {
    if (c == copy || !copy_in_use(c)) continue;
    const CopyEntry& self = g_return.copies.entries[copy];
    const CopyEntry& other = g_return.copies.entries[c];
    if (other.parent_form == self.form && other.parent_copy == self.copy_number) delete_tree(c, 1, depth + 1);
  }
  CopyEntry& entry = g_return.copies.entries[copy];
  int form = entry.form;
  // The copy that could not be brought in keeps whatever copy is resident
  // untouched: emptying the data area then would empty the wrong copy.
  if (load_form(form) && select_copy(form, copy)) init_form_data(form);
  // The parent copy is made resident because its values and flags can be reached only then. This
  // comes after the deleted copy's own data is emptied, since loading the parent changes the
  // active form.
  int parent = find_copy(entry.parent_form, entry.parent_copy);
  bool parent_resident = parent >= 0 && load_form(entry.parent_form) && select_copy(entry.parent_form, parent);
  if (parent_resident && clear_parent_lines) {
    const LineRecord* first = resident_line(entry.parent_form, entry.parent_line);
    // The kind of the first line decides for both: if it is not numeric, neither value is cleared.
    if (first && is_numeric_kind(first->kind & kKindCodeMask)) {
      clear_numeric_value(first);
      if (entry.second_parent_line != entry.parent_line)
        clear_numeric_value(resident_line(entry.parent_form, entry.second_parent_line));
    }
  }
  unlink_copy(copy);
  if (parent_resident) {
    uint8_t* flags = line_flags_of(entry.parent_form);
    flags[entry.parent_line] = 0;
    flags[entry.second_parent_line] = 0;
  }
  FormEntry& row = g_return.catalog[form];
  if (row.copy_count > 0) --row.copy_count;
  // With no copy left nothing is resident; selecting "copy 0" would treat
  // the main form's entry as a copy of this form.
  if (row.first_copy != 0 && load_form(form)) select_copy(form, row.first_copy);
  else if (row.first_copy == 0) row.resident_copy = 0;
  // Cleared last on purpose. The select_copy just above may still have this copy as the resident
  // one and write it out, and write_copy fails for an entry that is not in use.
  entry.form = 0;
}

}  // namespace

// Turns a form and its 1-based copy number into a table index by following next_copy. With
// first_copy 4 linked to 7, number 2 gives 7. A main form gives entry 0 whatever the number; a
// number out of range or a broken chain gives -1.
int find_copy(int form, int copy_number) {
  if (is_main_form(form)) return 0;
  if (form < 4 || form >= kFormCount) return -1;
  const FormEntry& row = g_return.catalog[form];
  if (copy_number < 1 || copy_number > row.copy_count) return -1;
  int k = row.first_copy;
  for (int step = 1; step < copy_number; ++step) {
    if (!copy_in_use(k)) return -1;
    k = g_return.copies.entries[k].next_copy;
  }
  return copy_in_use(k) && g_return.copies.entries[k].form == form ? k : -1;
}

// Adds a copy below a given parent copy, which must be resident because its line flags are marked
// here. Bad arguments return kRefused with *refusal left at 0. The new copy is not made resident
// and its data is not set up here.
int add_support_copy(int form, int parent_copy, int line, MessageCode* refusal) {
  *refusal = 0;
  if (form < 4 || form >= kFormCount || !copy_in_use(parent_copy) || line < 0 || line >= kMaxLines)
    return kRefused;
  const FormEntry& row = g_return.catalog[form];
  const CopyEntry& parent = g_return.copies.entries[parent_copy];
  // Every refusal that applies is checked; the last one named is the one
  // given back.
  if (row.definition_offset == 0) *refusal = kMsgFormNotAvailable;
  // Only a form that allows several copies is swapped through the work file, so only such a form
  // needs the disk space.
  if (row.max_copies >= 2 && disk_free_space(temp_drive_letter()) < kTempSpaceForCopy) *refusal = kMsgNoTempSpace;
  if (table_full()) *refusal = kMsgCantSupportMore;
  if (parent.chain_depth >= kMaxChainDepth) *refusal = kMsgCantChainMore;
  if (*refusal != 0) return kRefused;
  NewCopy plan{};
  plan.form = form;
  plan.parent_form = parent.form;
  plan.parent_copy_number = parent.copy_number;
  const AttachmentRow* first;
  const AttachmentRow* last;
  if (find_attachment(form, &first, &last)) {
    plan.first_line = first->parent_line;
    plan.last_line = last->parent_line;
  } else {
    plan.first_line = line;
    plan.last_line = line;
  }
  plan.chain_depth = parent.chain_depth + 1;
  label_of_line(parent.form, line, plan.line_label);
  int index = append_copy(plan);
  mark_parent_lines(plan.parent_form, plan.first_line, plan.last_line, index);
  return index;
}

int create_attached_copy(int form) {
  if (form < 4 || form >= kFormCount) return kRefused;
  const AttachmentRow* first;
  const AttachmentRow* last;
  if (!find_attachment(form, &first, &last)) return kRefused;
  int parent_form = first->parent_form;
  // Creating the copy loads other forms and swaps copies, so the form and copy in use now are
  // noted here and selected again at the end.
  int before_form = g_return.store.resident_definition;
  int before_copy = before_form >= 1 && before_form < kFormCount ? g_return.catalog[before_form].resident_copy : 0;
  // The parent copy resident now sets the chain depth; with no parent copy
  // yet that is entry 0, so the new copy gets depth 1.
  int noted = is_main_form(parent_form) ? 0 : g_return.catalog[parent_form].resident_copy;
  if (!copy_in_use(noted)) noted = 0;
  int noted_depth = g_return.copies.entries[noted].chain_depth;
  if (!is_main_form(parent_form) && g_return.catalog[parent_form].copy_count == 0 && create_attached_copy(parent_form) < 0)
    return kRefused;
  // Tested after the recursion, because creating the parent may have taken the last free entry.
  if (table_full()) return kRefused;
  int parent = find_copy(parent_form, 1);
  if (parent < 0 || !load_form(parent_form) || !select_copy(parent_form, parent)) return kRefused;
  NewCopy plan{};
  plan.form = form;
  plan.parent_form = parent_form;
  plan.parent_copy_number = 1;
  plan.first_line = first->parent_line;
  plan.last_line = last->parent_line;
  plan.chain_depth = noted_depth + 1;
  label_of_line(parent_form, first->parent_line, plan.line_label);
  int index = append_copy(plan);
  mark_parent_lines(parent_form, plan.first_line, plan.last_line, index);
  // The data is initialised only once the new copy is resident; otherwise the data area would
  // still hold another copy's values.
  if (load_form(form) && select_copy(form, index)) init_form_data(form);
  if (before_form >= 1 && before_form < kFormCount && load_form(before_form)) {
    // A supporting form with no resident copy noted 0, which is the main form's entry; the form
    // test keeps that from being selected as its copy.
    if (copy_in_use(before_copy) && g_return.copies.entries[before_copy].form == before_form)
      select_copy(before_form, before_copy);
  }
  return index;
}

// Leaves holes and does not renumber entries, so several deletions can work from the same indices
// before one compact_copies.
void delete_copy(int copy_index, int clear_parent_lines) { delete_tree(copy_index, clear_parent_lines, 0); }

// Closes the holes and corrects every stored index. With a hole at 3 and last entry 5, entries 4
// and 5 become 3 and 4, and a link to 5 becomes 4. Work-file positions travel with their entries,
// so no record moves. Rebuilding the flags selects parent copies, so other copies may be resident
// afterwards.
void compact_copies() {
  int last = g_return.copies.last_copy < kMaxCopies ? g_return.copies.last_copy : kMaxCopies - 1;
  int i = 1;
  while (i <= last) {
    if (g_return.copies.entries[i].form != 0) {
      ++i;
      continue;
    }
    // i is not advanced after a removal, since the entry that slid into its place may be a hole
    // too.
    for (int k = i; k < last; ++k) {
      g_return.copies.entries[k] = g_return.copies.entries[k + 1];
      g_copy_keys[k] = g_copy_keys[k + 1];
    }
    g_return.copies.entries[last] = CopyEntry{};
    g_copy_keys[last] = 0;
    --last;
    for (int k = 0; k <= last; ++k) {
      uint8_t& next = g_return.copies.entries[k].next_copy;
      if (next != 255 && next > i) --next;
    }
    for (int form = 1; form < kFormCount; ++form) {
      FormEntry& row = g_return.catalog[form];
      if (row.first_copy > i) --row.first_copy;
      if (row.last_copy > i) --row.last_copy;
      if (row.resident_copy > i) --row.resident_copy;
    }
  }
  g_return.copies.last_copy = static_cast<uint16_t>(last);
  // The parents' flag bytes still hold the old indices. Each parent copy has to be resident while
  // its bytes are rewritten.
  for (int k = 1; k <= g_return.copies.last_copy; ++k) {
    const CopyEntry& entry = g_return.copies.entries[k];
    int parent = find_copy(entry.parent_form, entry.parent_copy);
    if (parent < 0 || !load_form(entry.parent_form) || !select_copy(entry.parent_form, parent)) continue;
    mark_parent_lines(entry.parent_form, entry.parent_line, entry.second_parent_line, k);
  }
}

// Gives a copy an identity that survives compaction, on first request. If the copy at index 5 has
// key 1 and entry 3 is removed, find_copy_by_key finds key 1 at index 4.
uint16_t copy_key(int copy_index) {
  if (copy_index < 0 || copy_index >= kMaxCopies) return 0;
  uint16_t& key = g_copy_keys[copy_index];
  if (key == 0) {
    // 0 stands for no key, so the counter skips it when it wraps after 65535.
    if (++g_last_copy_key == 0) ++g_last_copy_key;
    key = g_last_copy_key;
  }
  return key;
}

// The form must match as well, which also passes over a deleted entry whose key is still in place.
int find_copy_by_key(int form, uint16_t key) {
  if (key == 0) return -1;
  int last = g_return.copies.last_copy < kMaxCopies ? g_return.copies.last_copy : kMaxCopies - 1;
  for (int k = 0; k <= last; ++k)
    if (g_copy_keys[k] == key && g_return.copies.entries[k].form == form && form != 0) return k;
  return -1;
}

// The order of the tests picks the message. Form 17 has no rows and gives kMsgUseF6; form 7 has a
// row, but on main form 1 its parent 3 is out of reach, which gives kMsgCantAttach.
int attach_refusal(int form) {
  if (is_main_form(form)) return form == return_main_form() ? 0 : kMsgStartNewReturn;
  if (!has_attachment_rows(form)) return kMsgUseF6;
  if (!reaches_main_form(form, 1)) return kMsgCantAttach;
  return 0;
}

int delete_marked_copies(const uint8_t* copies, const char* marks, int count,
                         void (*before_each)()) {
  int deleted = 0;
  // Row 0 is skipped whatever its mark.
  for (int r = 1; r < count; ++r) {
    int copy = copies[r];
    // A copy attached to one marked earlier went with it.
    if (marks[r] == ' ' || !copy_in_use(copy)) continue;
    if (before_each) before_each();
    delete_copy(copy, 1);
    ++deleted;
  }
  // Compacting waits until the loop is over because copies[] holds table indices, which it would
  // shift. The count covers the marked copies deleted here, not those that went along with a
  // parent.
  if (deleted > 0) compact_copies();
  return deleted;
}

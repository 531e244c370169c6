// The row of the federal mapping tables and the names its targets may take:
// the New York line itself, or one of the import variables and totals that
// the transfer collects. The data compiler checks the table sources against
// these names and kinds, and the program applies the rows by them, so both
// read this one header.
#pragma once
#include <cstdint>

// One row: a federal form and line, what to do with its value, and where it
// goes. A federal form of kPrimeEndForm or more ends a table.
struct PrimeMapRow {
  uint16_t federal_form;
  uint16_t federal_line;
  uint8_t action;      // an action code below
  uint16_t ny_form;    // main-table rows: the New York form (1..18); 0 otherwise
  uint16_t ny_line;    // main-table rows: the line index in that form
  uint8_t target;      // kTargetLine, or the ImportTarget that takes the value
};
constexpr uint16_t kPrimeEndForm = 99;

// Action codes. The letters act on a value of that kind; the numbers are the
// codes of the statement and item rows.
enum PrimeAction : uint8_t {
  kActAmount = '$',
  kActPercent = '%',
  kActAt = '@',
  kActNumber = 'N',
  kActZ = 'Z',
  kActText = 'A',
  kActChar = 'B',
  kActYesNo = 'Y',
  kActCount = 'I',
  kActOwner = '?',
  kActPensionMark32 = 6,
  kActPensionMark25 = 7,
  kActUnused11 = 11,
  kActStateTax1 = 12,
  kActStateWages1 = 13,
  kActStateCode1 = 14,
  kActStateTax2 = 15,
  kActStateWages2 = 16,
  kActStateCode2 = 17,
  kActPensionMark20 = 18,
  kActPensionMark21 = 19,
  kActPensionMark29 = 20,
  kActSchedCTest = 21,
  kActUnused26 = 26,
  kActUnused27 = 27,
  kActSpecial = 0x80,  // main tables: a dependent's return; common table: the gross amount
  kActPensionMark15 = 0x82,
  kActItem = 0x83,
  kActItemMark1 = 0x84,
  kActItemMark2 = 0x85,
  kActItemMark1b = 0x86,
  kActItemMark2b = 0x87,
  kActUnusedFirst = 0x8C,  // 0x8C..0x94 feed nothing this module uses
  kActUnusedLast = 0x94,
};

// The import variables and totals a row may name. kTargetLine: the row's New
// York line itself.
#define ZI93_IMPORT_TARGETS(X)                                                  \
  X(imp_owner, 'B', 1)            X(imp_state_code, 'A', 2)                     \
  X(imp_state_code_2, 'A', 2)     X(imp_state_wages_1, '$', 0)                  \
  X(imp_state_wages_2, '$', 0)    X(imp_state_tax_1, '$', 0)                    \
  X(imp_state_tax_2, '$', 0)      X(imp_locality_1, 'A', 15)                    \
  X(imp_locality_2, 'A', 15)      X(imp_local_tax_1, '$', 0)                    \
  X(imp_local_tax_2, '$', 0)      X(imp_other_text_1, 'A', 15)                  \
  X(imp_other_text_2, 'A', 15)    X(imp_other_amount_1, '$', 0)                 \
  X(imp_other_amount_2, '$', 0)   X(imp_sched_c, 'F', 0)                        \
  X(imp_item, '$', 0)             X(imp_mark_1, 'F', 0)                         \
  X(imp_mark_2, 'F', 0)           X(imp_gross, '$', 0)                          \
  X(imp_pension_mark_15, 'B', 1)  X(imp_pension_mark_20, 'B', 1)                \
  X(imp_pension_mark_21, 'B', 1)  X(imp_pension_mark_25, 'B', 1)                \
  X(imp_pension_mark_29, 'B', 1)  X(imp_pension_mark_32, 'B', 1)                \
  X(tot_amount_a, '$', 0)         X(tot_amount_b, '$', 0)

enum ImportTarget : uint8_t {
  kTargetLine = 0,
#define ZI93_TARGET_ENUM(name, kind, width) kTarget_##name,
  ZI93_IMPORT_TARGETS(ZI93_TARGET_ENUM)
#undef ZI93_TARGET_ENUM
  kImportTargetCount
};

// A target's name and the shape of its value: 'A' text of width characters,
// 'B' one character, '$' an amount, 'F' a mark that only its own code sets.
struct ImportTargetInfo {
  const char* name;
  char kind;
  uint8_t width;
};
inline constexpr ImportTargetInfo kImportTargets[kImportTargetCount] = {
    {"-", 0, 0},
#define ZI93_TARGET_INFO(name, kind, width) {#name, kind, width},
    ZI93_IMPORT_TARGETS(ZI93_TARGET_INFO)
#undef ZI93_TARGET_INFO
};

constexpr bool is_amount_action(int action) {
  return action == kActAmount || action == kActPercent || action == kActAt || action == kActNumber ||
         action == kActZ;
}

constexpr bool is_unused_common_action(int action) {
  return action == kActUnused11 || action == kActUnused26 || action == kActUnused27 ||
         (action >= kActUnusedFirst && action <= kActUnusedLast);
}

// The target a common-table code always feeds; kTargetLine for the codes
// whose row names its own target (the letters) and for the unused codes;
// kImportTargetCount for a code the common table does not know.
constexpr int implied_common_target(int action) {
  switch (action) {
    case kActPensionMark32: return kTarget_imp_pension_mark_32;
    case kActPensionMark25: return kTarget_imp_pension_mark_25;
    case kActPensionMark20: return kTarget_imp_pension_mark_20;
    case kActPensionMark21: return kTarget_imp_pension_mark_21;
    case kActPensionMark29: return kTarget_imp_pension_mark_29;
    case kActPensionMark15: return kTarget_imp_pension_mark_15;
    case kActStateTax1: return kTarget_imp_state_tax_1;
    case kActStateWages1: return kTarget_imp_state_wages_1;
    case kActStateTax2: return kTarget_imp_state_tax_2;
    case kActStateWages2: return kTarget_imp_state_wages_2;
    case kActStateCode1: return kTarget_imp_state_code;
    case kActStateCode2: return kTarget_imp_state_code_2;
    case kActSchedCTest: return kTarget_imp_sched_c;
    case kActSpecial: return kTarget_imp_gross;
    case kActItem: return kTarget_imp_item;
    case kActItemMark1: case kActItemMark1b: return kTarget_imp_mark_1;
    case kActItemMark2: case kActItemMark2b: return kTarget_imp_mark_2;
    case kActOwner: return kTarget_imp_owner;
    case kActAmount: case kActPercent: case kActAt: case kActNumber: case kActZ:
    case kActText: case kActChar: case kActYesNo: case kActCount:
      return kTargetLine;
    default:
      return is_unused_common_action(action) ? kTargetLine : kImportTargetCount;
  }
}

// 1 for a code the main tables know.
constexpr bool is_main_action(int action) {
  return is_amount_action(action) || action == kActText || action == kActChar || action == kActYesNo ||
         action == kActCount || action == kActOwner || action == kActSpecial;
}

// The value bytes an action reads from a line record; texts take what there
// is.
constexpr int action_value_bytes(int action, bool main_table) {
  if (is_amount_action(action)) return 4;
  switch (action) {
    case kActText: case kActSchedCTest: return 0;
    case kActCount: return 2;
    case kActChar: case kActYesNo: case kActOwner: return 1;
    case kActSpecial: return main_table ? 0 : 4;
    case kActStateTax1: case kActStateWages1: case kActStateTax2: case kActStateWages2: case kActItem:
      return 4;
    case kActStateCode1: case kActStateCode2: return 2;
    case kActPensionMark32: case kActPensionMark25: case kActPensionMark20: case kActPensionMark21:
    case kActPensionMark29: case kActPensionMark15: case kActItemMark1: case kActItemMark2:
    case kActItemMark1b: case kActItemMark2b:
      return 1;
    default: return 0;
  }
}

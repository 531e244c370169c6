// The federal data transfer: a federal program's saved return (".R93")
// read, checked whole, and taken over into the return in memory by the
// mapping tables, with the wage, pension and marked-item totals turned into
// New York lines and the whole return recalculated. Nothing here draws; the
// screen side (the picker and the messages) is the caller's.
#pragma once
#include <cstdint>

#include "calc/recalc.h"
#include "money/money.h"
#include "store/message_codes.h"

constexpr int kPrimeTextWidth = 15;  // locality names and described-amount texts

// The owner codes of a federal statement (its owner line, "?" in the
// tables) that say whose figures it holds. The federal program also writes
// '3' (both) and leaves the line blank; the transfer splits wages, tax
// withheld and pensions between the taxpayer and the spouse, so a statement
// with any other code adds to neither.
constexpr char kOwnerTaxpayer = '1';
constexpr char kOwnerSpouse = '2';
constexpr bool is_split_owner(char code) { return code == kOwnerTaxpayer || code == kOwnerSpouse; }

// The working state of one transfer: the current federal form copy's
// values, and the totals that the end of the transfer moves into the main
// form. Reset at the start of every transfer.
struct ImportState {
  int form;                        // current federal form copy's form; -1 = none
  char owner;                      // kOwnerTaxpayer, kOwnerSpouse, '3' both, ' ' unknown
  char state_code[3];              // two characters and NUL
  char state_code_2[3];
  Amount state_wages_1, state_wages_2;
  Amount state_tax_1, state_tax_2;
  char locality_1[kPrimeTextWidth + 1];
  char locality_2[kPrimeTextWidth + 1];
  Amount local_tax_1, local_tax_2;
  char other_text_1[kPrimeTextWidth + 1];
  char other_text_2[kPrimeTextWidth + 1];
  Amount other_amount_1, other_amount_2;
  uint8_t sched_c;                 // the wage statement's first line reads "Sched C, line 1"
  Amount item;                     // the current marked item's amount (not rounded)
  Amount pending;                  // the amount waiting to be posted
  uint8_t mark_1, mark_2;          // the pending item's two marks
  Amount gross;                    // a pension statement's gross amount, or form 34's
  // The pension statement's marks at its federal lines 15, 20, 21, 25, 29, 32.
  char pension_mark_15, pension_mark_20, pension_mark_21, pension_mark_25, pension_mark_29,
      pension_mark_32;
  Amount tot_ny_wages_taxpayer, tot_ny_wages_spouse;
  Amount tot_ny_tax_taxpayer, tot_ny_tax_spouse;
  Amount tot_nyc_tax, tot_yonkers_tax;
  Amount tot_first_mark, tot_second_mark;
  Amount tot_pension_taxpayer, tot_pension_spouse;
  Amount tot_line15_taxpayer, tot_line15_spouse;
  Amount tot_line32_taxpayer, tot_line32_spouse;
  Amount tot_amount_a, tot_amount_b;
};
extern ImportState g_import;

// How the whole return is recomputed at the end: recalculate_all, or a
// caller's with a notice on the screen.
using RecalculateWhole = MessageCode (*)();

// Runs the transfer from the federal file at dos_path into the return in
// memory (a return must be in memory). The whole file is read and checked
// first: kMsgDiskDriveError when the file cannot be read and
// kMsgErrorLoading when it is malformed, both with the return exactly as it
// was. Otherwise the transfer is made and the return recomputed: 0, or the
// MessageCode that recalculate_whole returned (a copy it could not bring
// in, whose figures are then not recomputed). new_name (at most 8
// characters; null = keep) becomes the return's name once the file has
// passed its check. The forms and copies resident before are resident
// again afterwards.
int transfer_prime_file(const char* dos_path, const char* new_name,
                        RecalculateWhole recalculate_whole = recalculate_all);

// The same on a file's bytes already in memory.
int transfer_prime_bytes(const uint8_t* bytes, int size, const char* new_name,
                         RecalculateWhole recalculate_whole = recalculate_all);

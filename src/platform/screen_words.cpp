// The word dictionary's table, and the texts that the codes of screen,
// help and print texts stand for.
#include "platform/screen_words.h"

namespace {

// Turns dictionary codes into words through two tables, the low one indexed by the code itself and
// the high one by the code minus 127. A word's position is its code, so inserting or reordering
// entries changes what already packed texts say. Slot 0 only fills the place of a code that is not
// used.
const char* const kLowWords[kLastLowWord + 1] = {
    "",          "disabled", "Schedule",     "property",  "expense",     "worksheet",
    "interest",  "instruction", "deduction", "business",  "Amount",      "report",
    "through",   "depreciation", "FORM",     "Multiply",  "Subtract",    "payment",
    "dependent", "withheld", "security",     "INCOME",    "spouse",      "smaller",
    "mploye",    "benefits", "child",        "ctivity",
    "Paperwork Reduction Act Notice, see ",
    "total",     "Total",    "credit",       "Enter",     "enter",       "return",
    "filing",    "receive",  "contribution", "calculat",  "support",     "installment",
    "percentage", "insurance", "investment", "qualifying"};

// The arrow words 143 to 145 are two double horizontal lines and a
// right-pointing triangle of the PC character set (0x43 is a "C").
const char* const kHighWords[kLastHighWord - kFirstHighWord + 1] = {
    "of",   "to",   "or",   "on",   "is",   "as",   "en",   "ed",   "er",
    "re",   "es",   "If",   "if",   "by",   "ln",   "th",   "\xCD\xCD\x10",
    "\xCD\xCD\x10*", "\xCD\xCD\x10\x43", "line", "the", "and", "ing", "for",
    "not",  "are",  "all",  "ate",  "use",  "ent",  "tax",  "Tax",  "you",
    "tion", "heck", "Form", "from", "able", "loss", "year", "PART", "more",
    "must", "less", "amount", "here", "paid", "income"};

// One-character texts for the codes that stand for themselves.
char g_single_chars[256][2];
bool g_single_chars_ready = false;

}  // namespace

// Code 44 gives "qualifying" and 146 gives kHighWords[19], "line"; 0, negative codes, 45 to 126
// and those above 174 fall through to the last return. The result points to static text, so
// callers must not free it.
const char* dictionary_word(int code) {
  if (code >= 1 && code <= kLastLowWord) return kLowWords[code];
  if (code >= kFirstHighWord && code <= kLastHighWord) return kHighWords[code - kFirstHighWord];
  return "";
}

const char* expand_word(int code) {
  if ((code >= 1 && code <= kLastLowWord) || (code >= kFirstHighWord && code <= kLastHighWord))
    return dictionary_word(code);
  if (code <= 0 || code > 255) return "";
  if (!g_single_chars_ready) {
    for (int c = 0; c < 256; ++c) {
      g_single_chars[c][0] = static_cast<char>(c);
      g_single_chars[c][1] = 0;
    }
    g_single_chars_ready = true;
  }
  return g_single_chars[code];
}

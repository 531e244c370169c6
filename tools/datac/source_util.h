// Small helpers that the source readers share: comment lines, words,
// numbers, names and kind letters.
#pragma once
#include <string>
#include <vector>

bool is_blank_or_comment(const std::string& line);
std::vector<std::string> split_words(const std::string& text);
// A decimal number low..high (digits only); 1, or 0 without touching *out.
int parse_int(const std::string& text, int low, int high, int* out);
// The words of the first line that is neither blank nor a comment, and its
// 1-based line number (0 when there is none).
int first_directive(const std::vector<std::string>& lines, std::vector<std::string>* words);
// UTF-8 source text to PC characters; 0 when a character has no stored form.
int source_text_to_pc(const std::string& text, std::string* pc);
// 1 for a lower_snake_case name that is not a C++ keyword.
int is_line_name(const std::string& name);
// The kind code of a kind letter (A B Y I N $ % Z @ X), or -1.
int kind_of_letter(const std::string& letter);
// The first offset from `offset` on where a value of the kind may start when
// values follow each other: 16- and 32-bit numbers start at an even offset.
int align_slot(int offset, int kind);

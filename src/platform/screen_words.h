// The word dictionary of the screen, help and print texts, and the escape
// bytes of their encoding. The data compiler packs texts with it and the
// program draws them with it, so both link this one table: a word changed
// here changes on both sides at once.
#pragma once
#include <cstdint>

constexpr uint8_t kTextRunEscape = 242;  // followed by a count and the repeated byte
constexpr uint8_t kTextWordPrefix = 175; // followed by the code of a low word
constexpr int kLastLowWord = 44;         // words 1..44 are written after the prefix
constexpr int kFirstHighWord = 127;      // words 127..174 are one byte each
constexpr int kLastHighWord = 174;

// The dictionary word of a code (1..44, 127..174) in PC characters; "" for
// codes that have none.
const char* dictionary_word(int code);

// The dictionary word of a code, or the one-character text of a code that has
// no word; "" for 0 and codes beyond 255.
const char* expand_word(int code);

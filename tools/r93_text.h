// The federal return file (".R93") written from its layout alone: the
// builder that the tests use, and the readable text that zi93-r93 turns
// into a file, so that federal figures can be brought in without the
// federal program.
//
// The text, one item a line ("#" starts a comment line):
//
//   header "DESCRIPTION" [date MM/DD/YY] [time HH:MM]   the "H" record
//   form FORM [COPY]              an "F" record: a federal form copy begins
//   text LINE "VALUE" [width W]   a text line (W characters and a NUL; W is
//                                 the value's length when not given)
//   char LINE "C"                 a single-character line
//   int LINE N                    a 16-bit count
//   amount LINE 1234.56           an amount in dollars and cents
//   end [S|I|B]                   the record that ends what is read
//   raw HEX...                    bytes as they stand, in pairs of hex digits
//
// Texts are written in the PC character set; a quote or backslash inside a
// value is written \" or \\.
#pragma once
#include <cstdint>
#include <string>

struct R93Bytes {
  std::string bytes;

  // A record of the type with the payload; its length counts the frame.
  R93Bytes& record(char type, const std::string& payload);
  R93Bytes& header(const std::string& description, const std::string& date = "01/01/94",
                   const std::string& time = "00:00");
  R93Bytes& form(int form, int copy = 1);
  R93Bytes& text(int line, const std::string& value, int width = 0);
  R93Bytes& character(int line, char value);
  R93Bytes& count(int line, int value);
  R93Bytes& amount(int line, int32_t cents);
  R93Bytes& end(char type = 'S');
  R93Bytes& raw(const std::string& more);
};

// The file's bytes from the text; 0 with "line N: reason" in error.
int r93_from_text(const std::string& text, std::string* bytes, std::string* error);

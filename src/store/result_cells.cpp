// Byte layout of the result cells: little-endian amounts, one byte per code
// character, in the order of the struct's comments.
#include "store/result_cells.h"

#include <cstring>

#include "platform/bytes.h"

namespace {

// p moves past whatever was just written, so the order of the calls alone decides each field's
// offset. Nothing checks the end of the buffer.
struct Writer {
  uint8_t* p;
  void amount(Amount v) {
    // The cast keeps the low 32 bits, so a negative amount survives the round trip; 258 goes out
    // as 02 01 00 00.
    put_u32le(p, static_cast<uint32_t>(v));
    p += 4;
  }
  void amounts(const Amount* v, int n) {
    for (int i = 0; i < n; ++i) amount(v[i]);
  }
  void chars(const char* c, int n) {
    for (int i = 0; i < n; ++i) *p++ = static_cast<uint8_t>(c[i]);
  }
};

struct Reader {
  const uint8_t* p;
  Amount amount() {
    Amount v = static_cast<Amount>(get_u32le(p));
    p += 4;
    return v;
  }
  void amounts(Amount* v, int n) {
    for (int i = 0; i < n; ++i) v[i] = amount();
  }
  void chars(char* c, int n) {
    for (int i = 0; i < n; ++i) c[i] = static_cast<char>(*p++);
  }
};

}  // namespace

// The code characters become zero bytes, not spaces.
void clear_result_cells(ResultCells* cells) { std::memset(cells, 0, sizeof *cells); }

// Fields go out one by one because the struct may be padded where the file is not: the amounts
// after the codes start at 70, which is no multiple of 4. Sixteen amounts, six characters and
// nineteen amounts make 64 + 6 + 76 = 146 bytes.
void encode_result_cells(const ResultCells& c, uint8_t out[kResultCellsSize]) {
  Writer w{out};
  w.amount(c.state_minimum_tax);
  w.amount(c.city_minimum_tax);
  w.amounts(c.credit, 5);
  w.amount(c.investment_credit);
  w.amount(c.investment_second);
  w.amounts(c.estimated_payment, 6);
  w.amount(c.unused);
  w.chars(c.nyc_code, 3);
  w.chars(c.yonkers_code, 3);
  w.amounts(c.nyc_tax, 3);
  w.amounts(c.yonkers_tax, 3);
  w.amounts(c.nyc_wages, 3);
  w.amounts(c.yonkers_wages, 3);
  w.amounts(c.nyc_self_employment, 3);
  w.amounts(c.yonkers_self_employment, 3);
  w.amount(c.special_base);
}

// Must read in exactly the order encode_result_cells writes; one call swapped or dropped shifts
// every later field.
void decode_result_cells(const uint8_t in[kResultCellsSize], ResultCells* c) {
  Reader r{in};
  c->state_minimum_tax = r.amount();
  c->city_minimum_tax = r.amount();
  r.amounts(c->credit, 5);
  c->investment_credit = r.amount();
  c->investment_second = r.amount();
  r.amounts(c->estimated_payment, 6);
  c->unused = r.amount();
  r.chars(c->nyc_code, 3);
  r.chars(c->yonkers_code, 3);
  r.amounts(c->nyc_tax, 3);
  r.amounts(c->yonkers_tax, 3);
  r.amounts(c->nyc_wages, 3);
  r.amounts(c->yonkers_wages, 3);
  r.amounts(c->nyc_self_employment, 3);
  r.amounts(c->yonkers_self_employment, 3);
  c->special_base = r.amount();
}

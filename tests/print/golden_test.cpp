// One example return printed whole with the shipped print files, drivers and
// laser form files, compared with golden outputs in tests/print/golden:
// joint filers of different surnames, a self-employed preparer without a
// name, amounts over 1,000,000, a statement with some rows filled and an
// other-income schedule. The goldens are stored through a filter that
// shows the control bytes as tokens; ZI93_UPDATE_GOLDENS=1 writes them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "calc/lines.h"
#include "calc/recalc.h"
#include "editor/return_fixture.h"
#include "form_lines.h"
#include "print/field_codes.h"
#include "print/print_engine.h"
#include "print/print_job.h"
#include "print/print_jobs.h"
#include "print/print_options.h"
#include "print/print_output.h"
#include "print/printer_driver.h"
#include "print/print_fixture.h"
#include "screens/print_questions_screen.h"
#include "store/return_in_memory.h"

namespace {

using namespace return_test;

// Printed bytes as readable text: CR LF ends a line (its trailing blanks
// cut), other control bytes and bytes from 128 up become tokens.
std::string readable(const std::string& bytes) {
  static const char* const kNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                         "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                         "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                         "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  std::string out, line;
  auto end_line = [&]() {
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
    line.clear();
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      end_line();
      ++i;
    } else if (c == '\f') {
      line += "<FF>";
      end_line();
    } else if (c < 32) {
      line += std::string("<") + kNames[c] + ">";
    } else if (c >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      line += hex;
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) end_line();
  return out;
}

class Golden : public ReturnFixture {
 protected:
  void SetUp() override {
    ReturnFixture::SetUp();
    g_print_job.questions = &screen_print_questions();
    for (const char* name : {"EPSON9.DRV", "HP.DRV"}) dir_.write(name, program(name));
    // Every print file and laser form file of the program directory.
    for (const auto& entry : std::filesystem::directory_iterator(ZI93_PROGRAM_DIR)) {
      const std::string name = entry.path().filename().string();
      const std::string ext = name.substr(name.find_last_of('.') + 1);
      if (ext == "P93" || ext == "HP") dir_.write(name, program(name));
    }
    prepare_print_settings("11NN1YNYYYN1YYN1Y");
    PrinterSettings& p = g_settings.printer;
    p.code_mode = 'D';
    read_printer_driver();
    set_settings_text(p.init_string, 40, "\\27 @");
    compile_init_string();
    make_example_return();
  }

  static std::string program(const std::string& name) {
    return read_host_file(std::string(ZI93_PROGRAM_DIR) + "/" + name);
  }

  void make_example_return() {
    Settings& s = g_settings;
    set_settings_text(s.self_employed, 1, "X");
    set_settings_text(s.preparer_name, 30, "");
    set_settings_text(s.firm_name, 30, "HUDSON TAX SERVICE");
    set_settings_text(s.address, 30, "40 STATE STREET");
    set_settings_text(s.city, 20, "ALBANY");
    set_settings_text(s.state, 2, "NY");
    set_settings_text(s.zip, 10, "12207");
    set_settings_text(s.ein, 11, "14-1234567");
    set_settings_text(s.preparer_ssn, 11, "");
    set_settings_text(s.phone, 12, "518-555-0142");
    using namespace ref::f1;
    set_line_text(taxpayer_first_name, "ROBERT A");
    set_line_text(taxpayer_last_name, "KOWALSKI");
    set_line_text(taxpayer_ssn, "123-45-6789");
    set_line_text(taxpayer_occupation, "ENGINEER");
    set_line_text(spouse_first_name, "ELLEN");
    set_line_text(spouse_last_name, "MARCH");
    set_line_text(spouse_ssn, "987-65-4321");
    set_line_text(spouse_occupation, "PHYSICIAN");
    set_line_text(mailing_address, "118 LARK STREET");
    set_line_text(mailing_city, "ALBANY");
    set_line_text(mailing_state, "NY");
    set_line_text(mailing_zip, "12210");
    set_line_text(county, "ALBANY");
    set_line_char(filing_status, '2');
    set_line_char(use_preparer, 'Y');
    set_line_amount(income_line_1, 118750000);   // wages over $1,000,000
    set_line_amount(income_line_2, 412550);
    set_line_amount(state_tax_withheld, 8125000);
    std::memcpy(g_return_id.name, "KOWALSKI", 9);

    const int statement = support_of(0, kStatementLines[1]);
    ASSERT_GT(statement, 0);
    set_statement_row(statement, ref::f17::item_1_description, "FIRST SAVINGS BANK", ref::f17::item_1_amount,
                      301250);
    set_statement_row(statement, ref::f17::item_3_description, "HUDSON CREDIT UNION", ref::f17::item_3_amount,
                      111300);
    // The schedule may have several copies: the copies list offers a new one.
    set_keys({kKeyEnter});
    const int other = support_of(0, kOtherIncomeLine);
    ASSERT_GT(other, 0);
    make_resident(other);
    set_line_text(ref::f18::other_1_kind, "PRIZE");
    set_line_text(ref::f18::other_1_source, "STATE LOTTERY");
    set_line_char(ref::f18::other_1_whose, 'T');
    set_line_amount(ref::f18::other_1_amount, 250000);
    ASSERT_EQ(recalculate_all(), 0);
  }

  std::string print_whole() {
    EXPECT_EQ(print_return(g_print_job.copies, screen_print_questions()), kJobDone);
    EXPECT_EQ(close_print_output(), 0);
    return dir_.read("KOWALSKI.LDT");
  }

  // Compares with the golden file, or writes it when asked to.
  static void expect_golden(const std::string& name, const std::string& bytes) {
    const std::string path = std::string(ZI93_SOURCE_DIR) + "/tests/print/golden/" + name + ".txt";
    const std::string text = readable(bytes);
    if (std::getenv("ZI93_UPDATE_GOLDENS")) {
      std::ofstream(path, std::ios::binary) << text;
      return;
    }
    const std::string golden = read_host_file(path);
    ASSERT_FALSE(golden.empty()) << "no golden " << path;
    EXPECT_TRUE(text == golden) << name << " differs from " << path;
  }
};

TEST_F(Golden, TheExampleReturnInEachMode) {
  struct Case {
    const char* name;
    char mode;
    char printer;
    int vertical;
  } const kCases[] = {
      {"draft", '1', '1', 0},        {"data_only_up_2", '2', '1', 2}, {"data_only_down_2", '2', '1', -2},
      {"laser", '3', '5', 0},        {"graphic", '4', '1', 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_settings.printer.printer_kind = c.printer;
    read_printer_driver();
    g_settings.printer.vertical_offset_value = static_cast<int16_t>(c.vertical);
    set_print_option(kOptMainMode, c.mode);
    set_print_option(kOptOtherMode, c.mode == '4' ? '1' : c.mode);
    expect_golden(c.name, print_whole());
  }
}

TEST_F(Golden, ThreeCopiesOfEachFormInARowOrOfTheWholeReturn) {
  const std::string one = print_whole();
  set_print_option(kOptCopies, '3');
  set_print_option(kOptCopiesPerForm, 'N');
  EXPECT_TRUE(print_whole() == one + one + one);
  // In a row: the same pages, each form's (and the statements') three times.
  set_print_option(kOptCopiesPerForm, 'Y');
  const std::string in_a_row = print_whole();
  EXPECT_EQ(in_a_row.size(), 3 * one.size());
  // The main form's three pages come first, three times over.
  size_t main_form_end = 0;
  for (int page = 0; page < 3; ++page) main_form_end = one.find('\f', main_form_end) + 1;
  const std::string main_form = one.substr(0, main_form_end);
  EXPECT_TRUE(in_a_row.substr(0, 3 * main_form.size()) == main_form + main_form + main_form);
  EXPECT_NE(in_a_row, one + one + one);
}

// The example couple's pages that carry the computed field codes: the
// income percentage of a nonresident return and the property credit
// percentage as the State's decimal fractions, the self-employed preparer
// with neither a name nor an EIN, the estimated tax vouchers' city and
// Yonkers totals and each spouse's name. The main form prints in every
// mode, the other two forms in every mode but Graphic, which is the main
// forms' alone.
class CodesGolden : public Golden {
 protected:
  void make_code_forms() {
    set_settings_text(g_settings.ein, 11, "");
    set_settings_text(g_settings.preparer_ssn, 11, "111-22-3333");
    const int credit = create_attached_copy(8);
    ASSERT_GT(credit, 0);
    make_resident(credit);
    set_line_amount(ref::f8::rp_household_income_copy, 1500000);
    set_line_amount(ref::f8::rp_income_pct, 350);
    const int estimate = create_attached_copy(10);
    ASSERT_GT(estimate, 0);
    make_resident(estimate);
    using namespace ref::f10;
    set_line_amount(es_required_city, 120000);
    set_line_amount(es_required_yonkers, 3456);
    set_line_amount(es_balance_state, 400000);
    set_line_amount(es_overpayment_credit, 25000);
    const LineRef city[] = {es_voucher_1_city, es_voucher_2_city, es_voucher_3_city, es_voucher_4_city};
    const LineRef yonkers[] = {es_voucher_1_yonkers, es_voucher_2_yonkers, es_voucher_3_yonkers,
                               es_voucher_4_yonkers};
    for (int k = 0; k < 4; ++k) {
      set_line_amount(city[k], 30000 + 100 * k);
      set_line_amount(yonkers[k], 864);
    }
    // The same couple on the nonresident return, half their income from
    // New York.
    g_return.copies.entries[0].form = 3;
    ASSERT_EQ(load_form(3), 1);
    ASSERT_EQ(select_copy(3, 0), 1);
    set_line_amount(ref::f3::income_percentage, 5000);
    std::memcpy(g_return_id.name, "MARCH   ", 9);
  }

  // The main form and the two forms of the codes, one copy each.
  std::string print_forms(char mode) {
    set_print_option(kOptMainMode, mode);
    set_print_option(kOptOtherMode, mode == '4' ? '1' : mode);
    build_print_names();
    EXPECT_EQ(open_print_output(screen_print_questions()), 0);
    for (int copy = 0; copy <= g_return.copies.last_copy; ++copy) {
      const int form = g_return.copies.entries[copy].form;
      if (form != 3 && form != 8 && form != 10) continue;
      set_print_class(form);
      EXPECT_EQ(print_form_copy(copy), kPrintCopyDone) << form;
    }
    EXPECT_EQ(close_print_output(), 0);
    return dir_.read("MARCH.LDT");
  }
};

TEST_F(CodesGolden, TheComputedCodesInEachMode) {
  make_code_forms();
  ASSERT_FALSE(HasFatalFailure());
  struct Case {
    const char* name;
    char mode;
    char printer;
  } const kCases[] = {
      {"codes_draft", '1', '1'}, {"codes_data_only", '2', '1'}, {"codes_laser", '3', '5'}, {"codes_graphic", '4', '1'}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_settings.printer.printer_kind = c.printer;
    read_printer_driver();
    const std::string bytes = print_forms(c.mode);
    // The forms' own examples, whatever the mode draws around them.
    for (const char* text : {" .5000", ".035", "HUDSON TAX SERVICE", "111-22-3333", "KOWALSKI, ROBERT A",
                             "MARCH,ELLEN", "1,234.56", "3,750.00", "308.64", "311.64", " 2"})
      EXPECT_NE(bytes.find(text), std::string::npos) << text;
    expect_golden(c.name, bytes);
  }
}

}  // namespace

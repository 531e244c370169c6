// The estimated payments (form 14) and the underpayment penalty (form 11) on
// a resident return over the real definitions: the answers of the method
// lines, the threshold, the short method with its early-payment reduction,
// and the regular method's columns, covering dates and factors.
#include <gtest/gtest.h>

#include <string>

#include "calc/form_calcs.h"
#include "calc/lines.h"
#include "calc/main_form_fixture.h"
#include "form_lines.h"
#include "money/money.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"

namespace {

namespace f1 = ref::f1;
namespace f11 = ref::f11;
namespace f14 = ref::f14;

class Penalty : public MainFormTest {
 protected:
  void SetUp() override {
    start_return(1);
    hold_form(11);
  }

  // A return whose required annual payment is the prior year's tax: the
  // main form's tax is large enough that 90 % of it is above that.
  static void owe(Amount prior_year_tax, Amount total_tax, Amount total_payments) {
    set_line_amount(f1::total_tax, total_tax);
    set_line_amount(f1::total_payments, total_payments);
    set_line_amount(f11::pen_prior_year_tax, prior_year_tax);
  }

  static std::string text(const LineRef& line) { return line_text(line); }
};

struct MethodAnswers {
  char even, equal, short_method;
  char even_after, equal_after, short_after, annualized_box;
};

TEST_F(Penalty, MethodAnswersAreNormalised) {
  const MethodAnswers cases[] = {
      {' ', ' ', ' ', 'Y', 'Y', 'Y', ' '}, {'x', 'Y', 'q', 'Y', 'Y', 'Y', ' '},
      {'N', ' ', 'Y', 'N', 'Y', 'N', ' '}, {' ', 'N', 'Y', 'Y', 'N', 'N', 'X'},
      {'Y', 'Y', 'N', 'Y', 'Y', 'N', ' '},
  };
  for (const MethodAnswers& c : cases) {
    SCOPED_TRACE(std::string(1, c.even) + c.equal + c.short_method);
    set_line_char(f11::pen_withholding_even, c.even);
    set_line_char(f11::pen_equal_installments, c.equal);
    set_line_char(f11::pen_short_method, c.short_method);
    calculate_penalty();
    EXPECT_EQ(line_char(f11::pen_withholding_even), c.even_after);
    EXPECT_EQ(line_char(f11::pen_equal_installments), c.equal_after);
    EXPECT_EQ(line_char(f11::pen_short_method), c.short_after);
    EXPECT_EQ(line_char(f11::pen_annualized_box), c.annualized_box);
  }
}

// Withholding of $1,000.01 counts as $250.00 on each of the first three due
// dates and the odd cent on the last; a protected part keeps its value and
// the last part takes up the difference.
TEST_F(Penalty, WithholdingIsSpreadOverTheDueDates) {
  set_line_amount(f1::state_tax_withheld, 60000);
  set_line_amount(f1::nyc_tax_withheld, 30000);
  set_line_amount(f1::yonkers_tax_withheld, 10001);
  calculate_penalty();
  EXPECT_EQ(line_amount(f11::pen_withholding_1), 25000);
  EXPECT_EQ(line_amount(f11::pen_withholding_2), 25000);
  EXPECT_EQ(line_amount(f11::pen_withholding_3), 25000);
  EXPECT_EQ(line_amount(f11::pen_withholding_4), 25001);
  EXPECT_EQ(line_amount(f11::pen_withholding_total), 100001);

  set_line_amount(f11::pen_withholding_2, 30000);
  set_flags(f11::pen_withholding_2, 0x80);
  calculate_penalty();
  EXPECT_EQ(line_amount(f11::pen_withholding_2), 30000);
  EXPECT_EQ(line_amount(f11::pen_withholding_4), 100001 - 25000 - 30000 - 25000);

  // Entered withholding is left as typed when it is not spread evenly.
  set_flags(f11::pen_withholding_2, 0);
  set_line_char(f11::pen_withholding_even, 'N');
  set_line_amount(f11::pen_withholding_1, 70000);
  set_line_amount(f11::pen_withholding_2, 0);
  set_line_amount(f11::pen_withholding_3, 0);
  calculate_penalty();
  EXPECT_EQ(line_amount(f11::pen_withholding_1), 70000);
  EXPECT_EQ(line_amount(f11::pen_withholding_4), 30001);
}

// The short method on a tax after withholding at and just below $100: at
// $100.00 the required payment is 90 % = $90.00, and $90.00 x 0.03988 =
// $3.5892 -> 358 cents.
TEST_F(Penalty, NoMethodRunsBelowOneHundredDollars) {
  const struct { Amount total_tax, penalty; } cases[] = {{9999, 0}, {10000, 358}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total_tax);
    owe(100000, c.total_tax, 0);
    calculate_penalty();
    EXPECT_EQ(line_amount(f11::pen_tax_after_withholding), c.total_tax);
    EXPECT_EQ(line_amount(f11::sm_penalty), c.penalty);
    EXPECT_EQ(line_amount(f1::penalty), c.penalty);
  }
}

TEST_F(Penalty, NoPriorYearTaxMeansNoPenalty) {
  owe(0, 500000, 0);
  calculate_penalty();
  EXPECT_EQ(line_amount(f11::pen_required_annual), 0);
  EXPECT_EQ(line_amount(f11::sm_underpayment), 0);
  EXPECT_EQ(line_amount(f1::penalty), 0);
}

// An underpayment of $1,000.00: $1,000 x 0.03988 = $39.88 ($40 with the
// rounding setting on). Paid 30 days early, 30 x $1,000 x 0.00016 comes to
// 479.99998 cents in the single-precision constant: $4.79. On $1,056.67 the
// product 4,213.99996 cents is rounded to single precision, 4,214.0, before
// the cents are cut.
TEST_F(Penalty, ShortMethodPenaltyAndEarlyPaymentReduction) {
  const struct {
    const char* payment_date;    // the date paid with the return
    const char* protected_date;  // a date the preparer typed over, or null
    char rounding;
    Amount underpayment, full, reduction, penalty;
  } cases[] = {
      {"        ", nullptr, 'N', 100000, 3988, 0, 3988},
      {"        ", nullptr, 'Y', 100000, 4000, 0, 4000},
      {"03/16/94", nullptr, 'N', 100000, 3988, 479, 3509},
      {"        ", "03/16/94", 'N', 100000, 3988, 479, 3509},
      {"05/01/94", nullptr, 'N', 100000, 3988, 0, 3988},  // a late payment has no reduction
      {"        ", nullptr, 'N', 105667, 4214, 0, 4214},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.payment_date) + c.rounding);
    g_money_settings.rounding = c.rounding;
    owe(c.underpayment, 200000, 0);
    set_line_text(f11::pen_payment_5_date, c.payment_date);
    set_flags(f11::sm_date_paid, c.protected_date ? 0x80 : 0);
    if (c.protected_date) set_line_text(f11::sm_date_paid, c.protected_date);
    calculate_penalty();
    EXPECT_EQ(line_amount(f11::pen_required_annual), c.underpayment);
    EXPECT_EQ(line_amount(f11::sm_underpayment), c.underpayment);
    EXPECT_EQ(line_amount(f11::sm_penalty_full), c.full);
    EXPECT_EQ(line_amount(f11::sm_early_reduction), c.reduction);
    EXPECT_EQ(line_amount(f11::sm_penalty), c.penalty);
    EXPECT_EQ(line_amount(f1::penalty), c.penalty);
    EXPECT_EQ(line_amount(f11::rm_total_penalty), 0);
    if (!c.protected_date) {
      EXPECT_EQ(text(f11::sm_date_paid), text(f11::pen_payment_5_date));
    }
  }
  g_money_settings.rounding = 'N';
}

struct ColumnExpect {
  Amount paid, carried, balance, underpayment;
  const char* date;
  int days;
  const char* factor;
  Amount penalty;
};

void expect_columns(const ColumnExpect (&columns)[4]) {
  const LineRef paid[4] = {f11::rm_paid_1, f11::rm_paid_2, f11::rm_paid_3, f11::rm_paid_4};
  const LineRef carried[4] = {f11::rm_carried_1, f11::rm_carried_2, f11::rm_carried_3,
                              f11::rm_carried_4};
  const LineRef balance[4] = {f11::rm_balance_1, f11::rm_balance_2, f11::rm_balance_3,
                              f11::rm_balance_4};
  const LineRef under[4] = {f11::rm_underpayment_1, f11::rm_underpayment_2, f11::rm_underpayment_3,
                            f11::rm_underpayment_4};
  const LineRef date[4] = {f11::rm_date_1, f11::rm_date_2, f11::rm_date_3, f11::rm_date_4};
  const LineRef days[4] = {f11::rm_days_1, f11::rm_days_2, f11::rm_days_3, f11::rm_days_4};
  const LineRef factor[4] = {f11::rm_factor_1, f11::rm_factor_2, f11::rm_factor_3,
                             f11::rm_factor_4};
  const LineRef penalty[4] = {f11::rm_penalty_1, f11::rm_penalty_2, f11::rm_penalty_3,
                              f11::rm_penalty_4};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k + 1);
    const ColumnExpect& c = columns[k];
    EXPECT_EQ(line_amount(paid[k]), c.paid);
    EXPECT_EQ(line_amount(carried[k]), c.carried);
    EXPECT_EQ(line_amount(balance[k]), c.balance);
    EXPECT_EQ(line_amount(under[k]), c.underpayment);
    EXPECT_STREQ(line_text(date[k]), c.date);
    EXPECT_EQ(line_count(days[k]), c.days);
    EXPECT_STREQ(line_text(factor[k]), c.factor);
    EXPECT_EQ(line_amount(penalty[k]), c.penalty);
  }
}

class RegularMethod : public Penalty {
 protected:
  void SetUp() override {
    Penalty::SetUp();
    set_line_char(f11::pen_short_method, 'N');
  }
};

// A required annual payment of $2,000.00 in installments of $500.00, one
// estimated payment of $1,000.00 on 07/15/93 and $3,000.00 paid with the
// return (total tax $3,000.00, nothing paid before). The return's payment is
// the latest entry and stays out of the sums; it covers installments 3 and 4
// after their periods ended. Column 1 is covered on 07/15/93, after its
// period: 61 days at 0.01002 -> 500.99999 -> 500 cents; column 2 on
// 07/15/93: 30 days x 0.00273973 x 0.06 = 0.00493 -> 493 cents on $1,000;
// column 3: 122 days at 0.02005 -> 1,002 cents on $500; column 4: 90 days
// at 0.01479 -> 1,479 cents on $1,000.
TEST_F(RegularMethod, AWorkedExampleComesToThirtyFourDollarsSeventyFour) {
  owe(200000, 300000, 0);
  set_line_amount(f11::pen_payment_1, 100000);
  set_line_text(f11::pen_payment_1_date, "07/15/93");
  calculate_penalty();
  EXPECT_EQ(line_amount(f11::pen_payment_5), 300000);
  EXPECT_STREQ(line_text(f11::pen_payment_5_date), "04/15/94");
  EXPECT_EQ(line_amount(f11::rm_required_1), 50000);
  EXPECT_EQ(line_amount(f11::rm_required_4), 50000);
  const ColumnExpect columns[4] = {
      {0, 0, -50000, 50000, "06/15/93", 61, "0.01002", 500},
      {0, -50000, -100000, 100000, "07/15/93", 30, "0.00493", 493},
      {100000, -100000, -50000, 50000, "01/15/94", 122, "0.02005", 1002},
      {0, -50000, -100000, 100000, "04/15/94", 90, "0.01479", 1479},
  };
  expect_columns(columns);
  EXPECT_EQ(line_amount(f11::rm_total_penalty), 3474);
  EXPECT_EQ(line_amount(f1::penalty), 3474);
  EXPECT_EQ(line_amount(f11::sm_penalty), 0);

  // A second calculation of the same return gives the same sums, not twice
  // them.
  calculate_penalty();
  expect_columns(columns);
  EXPECT_EQ(line_amount(f11::rm_total_penalty), 3474);
  EXPECT_EQ(line_amount(f1::penalty), 3474);
}

// No payment at all (the return pays nothing either): the balances fall by
// $500 a column and every installment runs its full period. In single
// precision 0.01512 x $1,000 is 1,511.99996 cents, 0.02005 x $1,500 is
// 3,007.5 and 0.01479 x $2,000 is 2,958.00008.
TEST_F(RegularMethod, UnpaidInstallmentsRunTheirFullPeriods) {
  owe(200000, 300000, 300000);
  calculate_penalty();
  const ColumnExpect columns[4] = {
      {0, 0, -50000, 50000, "06/15/93", 61, "0.01002", 500},
      {0, -50000, -100000, 100000, "09/15/93", 92, "0.01512", 1511},
      {0, -100000, -150000, 150000, "01/15/94", 122, "0.02005", 3007},
      {0, -150000, -200000, 200000, "04/15/94", 90, "0.01479", 2958},
  };
  expect_columns(columns);
  EXPECT_EQ(line_amount(f11::rm_total_penalty), 500 + 1511 + 3007 + 2958);
}

// Estimated payments of $500.00 on 05/15/93 and on each later due date, the
// balance paid on time: only column 1 is short, for 30 days.
TEST_F(RegularMethod, ALatePaymentCoversItsInstallmentOnItsOwnDate) {
  owe(200000, 300000, 300000);
  const struct {
    LineRef amount, date;
    const char* text;
  } payments[] = {{f11::pen_payment_1, f11::pen_payment_1_date, "05/15/93"},
                  {f11::pen_payment_2, f11::pen_payment_2_date, "06/15/93"},
                  {f11::pen_payment_3, f11::pen_payment_3_date, "09/15/93"},
                  {f11::pen_payment_4, f11::pen_payment_4_date, "01/15/94"}};
  for (const auto& p : payments) {
    set_line_amount(p.amount, 50000);
    set_line_text(p.date, p.text);
  }
  calculate_penalty();
  const ColumnExpect columns[4] = {
      {0, 0, -50000, 50000, "05/15/93", 30, "0.00493", 246},  // 0.0049315 x $500
      {100000, -50000, 0, 0, "        ", 0, "       ", 0},
      {50000, 0, 0, 0, "        ", 0, "       ", 0},
      {50000, 0, 0, 0, "        ", 0, "       ", 0},
  };
  expect_columns(columns);
  EXPECT_EQ(line_amount(f11::rm_total_penalty), 246);
}

// Installments entered rather than equal: the fourth takes the rest of the
// annual payment. A protected date stands and sets the days.
TEST_F(RegularMethod, EnteredInstallmentsAndAProtectedDate) {
  owe(200000, 300000, 300000);
  set_line_char(f11::pen_equal_installments, 'N');
  set_line_amount(f11::rm_required_1, 20000);
  set_line_amount(f11::rm_required_2, 30000);
  set_line_amount(f11::rm_required_3, 40000);
  set_line_text(f11::rm_date_1, "05/15/93");
  set_flags(f11::rm_date_1, 0x80);
  calculate_penalty();
  EXPECT_EQ(line_char(f11::pen_short_method), 'N');
  EXPECT_EQ(line_amount(f11::rm_required_1), 20000);
  EXPECT_EQ(line_amount(f11::rm_required_4), 110000);
  EXPECT_STREQ(line_text(f11::rm_date_1), "05/15/93");
  EXPECT_EQ(line_count(f11::rm_days_1), 30);
  EXPECT_EQ(line_amount(f11::rm_penalty_1), 98);  // 0.0049315 x $200
}

// Form 14's payments reach the main form, the result cells and, through
// them, form 11's payment lines (the first cell is the prior-year
// overpayment).
TEST_F(Penalty, EstimatedPaymentsReachTheMainFormAndThePenalty) {
  hold_form(14);
  const LineRef est[6] = {f14::est_1, f14::est_2, f14::est_3, f14::est_4, f14::est_5, f14::est_6};
  for (int i = 0; i < 6; ++i) set_line_amount(est[i], 10000 * (i + 1));
  calculate_estimated_payments();
  EXPECT_EQ(line_amount(f14::est_total), 210000);
  EXPECT_EQ(line_amount(f1::estimated_payments), 210000);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g_return.results.estimated_payment[i], 10000 * (i + 1));

  calculate_penalty();
  EXPECT_EQ(line_amount(f11::pen_prior_overpayment), 10000);
  EXPECT_EQ(line_amount(f11::pen_payment_1), 20000);
  EXPECT_EQ(line_amount(f11::pen_payment_4), 50000);
}

// The whole resident return computes both forms in its own steps: $30,000.00
// of wages (state tax $1,533.00, no withholding) and an estimated payment of
// $500.00 against last year's $1,000.00 tax leave $500.00 underpaid; the
// short method charges $500 x 0.03988 = $19.94, added to the balance due of
// $1,533.00 - $500.00.
TEST_F(Penalty, TheResidentReturnComputesBothForms) {
  hold_form(14);
  set_line_char(f1::filing_status, '1');
  set_line_amount(f1::income_line_1, 3000000);
  set_line_amount(f14::est_2, 50000);
  set_line_amount(f11::pen_prior_year_tax, 100000);
  calculate_resident_return();
  EXPECT_EQ(line_amount(f1::total_tax), 153300);
  EXPECT_EQ(line_amount(f1::estimated_payments), 50000);
  EXPECT_EQ(line_amount(f11::pen_payment_1), 50000);
  EXPECT_EQ(line_amount(f11::pen_payment_5), 103300);
  EXPECT_EQ(line_amount(f11::sm_underpayment), 50000);
  EXPECT_EQ(line_amount(f1::penalty), 1994);
  EXPECT_EQ(line_amount(f1::balance_due), 103300 + 1994);
}

}  // namespace

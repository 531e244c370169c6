// The estimated tax paid during the tax year (form 14) and the penalty for
// underpaying it (form 11), by the short method or by the regular method of
// four installment periods; both hand their results to the main form.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "calc/form_calcs.h"
#include "calc/lines.h"
#include "calc/main_form_lines.h"
#include "form_lines.h"
#include "money/money.h"
#include "store/catalog.h"
#include "store/forms.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"

namespace {

// Totals the estimated payments and works out what is charged when too little tax was paid in or
// it came late. The first public function leaves the six amounts in result cells that the second
// reads, so it has to run first when form 14 is present. The second fills in defaults, derives the
// amount that had to be paid for the year and runs at most one of the two methods. The lines of a
// method that is not run are cleared, so the main form can take the sum of both totals. Dates are
// compared as day numbers, and amounts are in cents, held within the range of their type.
constexpr int kPaymentsForm = 14;
// Compared with "at or above", so $100.00 reaches the threshold and $99.99 does not.
constexpr Amount kPenaltyThreshold = 10000;  // $100

// The short method's multiplier and its daily reduction rate, single
// precision as the printed worksheet's figures were produced.
constexpr float kShortMethodRate = 0.03988f;
// Applied per day and per cent of underpayment: 10 days on 100,000 cents give about 160 cents.
constexpr float kEarlyPaymentRate = 0.00016f;
// 6 % a year by the day.
constexpr float kDailyFraction = 0.00273973f;
constexpr float kAnnualRate = 0.06f;

constexpr const char kBlankDate[] = "        ";
// Seven spaces, the width of a printed factor such as 0.01002.
constexpr const char kBlankFactor[] = "       ";
// Serves as the default date of the fifth payment, as the day the short method counts back from,
// and as the starting value for an installment's covering day.
constexpr const char kEndDate[] = "04/15/94";

// The four installment columns: due date, end of the rate period, the days
// of the full period and that period's printed factor.
struct InstallmentColumn {
  const char* due_date;
  const char* period_end;
  int full_days;
  float full_factor;
};
// Each full_days has to equal the days from due date to period end, as 61 from 04/15/93 to
// 06/15/93, or the printed factor would be used for the wrong span. Each of the first three
// periods ends on the next due date, so the periods meet without overlap.
constexpr InstallmentColumn kColumns[4] = {
    {"04/15/93", "06/15/93", 61, 0.01002f},
    {"06/15/93", "09/15/93", 92, 0.01512f},
    {"09/15/93", "01/15/94", 122, 0.02005f},
    {"01/15/94", "04/15/94", 90, 0.01479f},
};

// One installment's lines, in the order of the initializers below. The regular method fills the
// first six for every column, but the date, days, factor and penalty just for a column that is
// short.
struct ColumnLines {
  LineRef carried, required, paid, available, balance, underpayment;
  LineRef date, days, factor, penalty;
};
constexpr ColumnLines kColumnLines[4] = {
    {ref::f11::rm_carried_1, ref::f11::rm_required_1, ref::f11::rm_paid_1, ref::f11::rm_available_1,
     ref::f11::rm_balance_1, ref::f11::rm_underpayment_1, ref::f11::rm_date_1, ref::f11::rm_days_1,
     ref::f11::rm_factor_1, ref::f11::rm_penalty_1},
    {ref::f11::rm_carried_2, ref::f11::rm_required_2, ref::f11::rm_paid_2, ref::f11::rm_available_2,
     ref::f11::rm_balance_2, ref::f11::rm_underpayment_2, ref::f11::rm_date_2, ref::f11::rm_days_2,
     ref::f11::rm_factor_2, ref::f11::rm_penalty_2},
    {ref::f11::rm_carried_3, ref::f11::rm_required_3, ref::f11::rm_paid_3, ref::f11::rm_available_3,
     ref::f11::rm_balance_3, ref::f11::rm_underpayment_3, ref::f11::rm_date_3, ref::f11::rm_days_3,
     ref::f11::rm_factor_3, ref::f11::rm_penalty_3},
    {ref::f11::rm_carried_4, ref::f11::rm_required_4, ref::f11::rm_paid_4, ref::f11::rm_available_4,
     ref::f11::rm_balance_4, ref::f11::rm_underpayment_4, ref::f11::rm_date_4, ref::f11::rm_days_4,
     ref::f11::rm_factor_4, ref::f11::rm_penalty_4},
};

struct PaymentLines {
  LineRef amount, date;
};
// The first four are estimated payments; the fifth is the balance paid with the return. Loops that
// stop at 4 leave it out for that reason.
constexpr PaymentLines kPaymentLines[5] = {
    {ref::f11::pen_payment_1, ref::f11::pen_payment_1_date},
    {ref::f11::pen_payment_2, ref::f11::pen_payment_2_date},
    {ref::f11::pen_payment_3, ref::f11::pen_payment_3_date},
    {ref::f11::pen_payment_4, ref::f11::pen_payment_4_date},
    {ref::f11::pen_payment_5, ref::f11::pen_payment_5_date},
};

constexpr LineRef kShortMethodAmounts[] = {
    ref::f11::sm_withholding,  ref::f11::sm_estimated,    ref::f11::sm_total_paid,
    ref::f11::sm_underpayment, ref::f11::sm_penalty_full, ref::f11::sm_early_reduction,
    ref::f11::sm_penalty,
};

// The sum is formed in 64 bits before it is limited, so two large amounts cannot overflow on the
// way.
Amount add(Amount a, Amount b) { return saturate_amount(static_cast<int64_t>(a) + b); }
Amount subtract(Amount a, Amount b) { return saturate_amount(static_cast<int64_t>(a) - b); }
Amount not_below_zero(Amount a) { return a < 0 ? 0 : a; }

// Converting a double outside the integer's range is undefined in C++, so the limits are tested
// first. The cast drops the fraction toward zero.
Amount truncate_cents(double value) {
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<Amount>(value);
}

int16_t to_count(int value) {
  if (value > INT16_MAX) return INT16_MAX;
  if (value < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(value);
}

int is_blank_date(const char* text) { return std::strncmp(text, kBlankDate, 8) == 0; }

int date_day(const char* text) { return day_number(text); }

// The multiplier of an installment that stayed unpaid for a number of days.
float penalty_factor(int column, int days) {
  // The printed factor differs slightly from the daily formula: 61 days by formula give about
  // 0.01003, while the table has 0.01002. A full period therefore takes the table's figure.
  if (days == kColumns[column].full_days) return kColumns[column].full_factor;
  return static_cast<float>(static_cast<double>(days) * static_cast<double>(kDailyFraction) *
                            static_cast<double>(kAnnualRate));
}

void clear_short_method() {
  for (const LineRef& line : kShortMethodAmounts) set_line_amount(line, 0);
  set_line_text(ref::f11::sm_date_paid, kBlankDate);
}

// Also used for a single column that is not short; its six amount lines then keep their figures.
void clear_column_penalty(const ColumnLines& lines) {
  set_line_text(lines.date, kBlankDate);
  set_line_count(lines.days, 0);
  set_line_text(lines.factor, kBlankFactor);
  set_line_amount(lines.penalty, 0);
}

// The required installments are cleared as well, so amounts entered there do not outlast a
// calculation that does not use this method.
void clear_regular_method() {
  for (const ColumnLines& lines : kColumnLines) {
    set_line_amount(lines.carried, 0);
    set_line_amount(lines.required, 0);
    set_line_amount(lines.paid, 0);
    set_line_amount(lines.available, 0);
    set_line_amount(lines.balance, 0);
    set_line_amount(lines.underpayment, 0);
    clear_column_penalty(lines);
  }
  set_line_amount(ref::f11::rm_total_penalty, 0);
}

void run_short_method() {
  const Amount withholding = line_amount(ref::f11::pen_withholding_total);
  set_line_amount(ref::f11::sm_withholding, withholding);
  Amount estimated = line_amount(ref::f11::pen_prior_overpayment);
  // Stops before the fifth payment: counting the balance paid with the return would hide the
  // underpayment being measured.
  for (int i = 0; i < 4; ++i) estimated = add(estimated, line_amount(kPaymentLines[i].amount));
  set_line_amount(ref::f11::sm_estimated, estimated);
  const Amount paid = add(withholding, estimated);
  set_line_amount(ref::f11::sm_total_paid, paid);
  const Amount underpayment =
      not_below_zero(subtract(line_amount(ref::f11::pen_required_annual), paid));
  set_line_amount(ref::f11::sm_underpayment, underpayment);

  // Narrowed to float before the cents are truncated, so a product a hair under a whole cent can
  // still round up to it; dropping the step could change the result by a cent. An underpayment of
  // 100,000 cents gives about 3,988.
  const float full =
      static_cast<float>(static_cast<double>(underpayment) * static_cast<double>(kShortMethodRate));
  const Amount penalty_full = round_amount(truncate_cents(static_cast<double>(full)));
  set_line_amount(ref::f11::sm_penalty_full, penalty_full);

  // A protected date stays. Otherwise the fifth payment's date is used, which calculate_penalty
  // has already filled in if it was blank.
  if (!line_protected(ref::f11::sm_date_paid))
    set_line_text(ref::f11::sm_date_paid, line_text(ref::f11::pen_payment_5_date));
  int days_early = date_day(kEndDate) - date_day(line_text(ref::f11::sm_date_paid));
  // Payment after the end date counts as zero days early; a negative count would turn the
  // reduction into an increase.
  if (days_early < 0) days_early = 0;
  const Amount reduction = round_amount(
      truncate_cents(static_cast<double>(days_early) * static_cast<double>(underpayment) *
                     static_cast<double>(kEarlyPaymentRate)));
  set_line_amount(ref::f11::sm_early_reduction, reduction);
  // A reduction larger than the full penalty leaves zero.
  set_line_amount(ref::f11::sm_penalty, not_below_zero(subtract(penalty_full, reduction)));
}

// The regular method sorts these by day and later uses up the amounts, so an entry can end at
// zero.
struct Payment {
  Amount amount;
  int day;
};

// The date text of a column's penalty when its installment was covered on
// or before the end of its rate period: the payment date that matches, else
// the matching due date, else the period's end.
void covering_date_text(int column, int covering_day, char* out) {
  for (int i = 0; i < 4; ++i) {
    const char* text = line_text(kPaymentLines[i].date);
    // Payment dates are tried first, and the text is copied as it stands on the line.
    if (date_day(text) == covering_day) {
      copy_text(out, text, 8);
      return;
    }
  }
  const int end_day = date_day(kColumns[column].period_end);
  // Withholding is treated as paid on the due dates, so a covering day may match one of those and
  // no payment line. A match on the period's end itself falls through to the same date below.
  for (int i = 0; i < 3; ++i) {
    const int due_day = date_day(kColumns[i].due_date);
    if (due_day < end_day && due_day == covering_day) {
      copy_text(out, kColumns[i].due_date, 8);
      return;
    }
  }
  if (column == 3)
    copy_text(out, line_text(ref::f11::pen_payment_5_date), 8);
  else
    copy_text(out, kColumns[column].period_end, 8);
}

// Works in four steps: set the installments, add the payments up by column, find the day that
// covered each installment, then charge the columns that are short. The column sums must be taken
// before the covering step, because that step uses up the payment amounts.
void run_regular_method() {
  const Amount annual = line_amount(ref::f11::pen_required_annual);
  if (line_char(ref::f11::pen_equal_installments) == 'Y') {
    // The rate 2500 is 25 %. When the answer is not 'Y', the first three required lines are taken
    // as they stand.
    const Amount quarter = apply_rate(annual, 2500);
    for (int k = 0; k < 3; ++k) set_line_amount(kColumnLines[k].required, quarter);
  }
  Amount first_three = 0;
  for (int k = 0; k < 3; ++k) first_three = add(first_three, line_amount(kColumnLines[k].required));
  // The fourth installment takes the remainder, so the four add up to the annual amount despite
  // rounding: three of 334 out of 1,335 leave 333.
  set_line_amount(kColumnLines[3].required, subtract(annual, first_three));

  Payment payments[9];
  for (int i = 0; i < 5; ++i)
    payments[i] = {line_amount(kPaymentLines[i].amount),
                   date_day(line_text(kPaymentLines[i].date))};
  // The prior year's overpayment counts as paid on the first due date, together with the first
  // share of withholding.
  payments[5] = {
      add(line_amount(ref::f11::pen_prior_overpayment), line_amount(ref::f11::pen_withholding_1)),
      date_day(kColumns[0].due_date)};
  payments[6] = {line_amount(ref::f11::pen_withholding_2), date_day(kColumns[1].due_date)};
  payments[7] = {line_amount(ref::f11::pen_withholding_3), date_day(kColumns[2].due_date)};
  payments[8] = {line_amount(ref::f11::pen_withholding_4), date_day(kColumns[3].due_date)};
  // Sorted by day because the covering step uses the oldest money first and the sums below leave
  // out the last entry by its position.
  for (int i = 0; i < 8; ++i)
    for (int j = i + 1; j < 9; ++j)
      if (payments[j].day < payments[i].day) {
        const Payment held = payments[i];
        payments[i] = payments[j];
        payments[j] = held;
      }

  // The latest entry is what the return itself pays, not an installment
  // payment, so it is left out of the sums. The sums start afresh at every
  // calculation; adding to the lines' old values would grow them at each
  // recalculation.
  Amount paid[4] = {0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    // A payment made after the third due date belongs to the last column, however late it is. One
    // made on a due date is in time: 09/15/93 goes to the third column and 09/16/93 to the fourth.
    int column = 3;
    for (int k = 0; k < 3; ++k)
      if (payments[i].day <= date_day(kColumns[k].due_date)) {
        column = k;
        break;
      }
    paid[column] = add(paid[column], payments[i].amount);
  }

  Amount underpayment[4];
  Amount carried = 0;
  for (int k = 0; k < 4; ++k) {
    const ColumnLines& lines = kColumnLines[k];
    set_line_amount(lines.paid, paid[k]);
    set_line_amount(lines.carried, carried);
    const Amount available = add(paid[k], carried);
    set_line_amount(lines.available, available);
    const Amount balance = subtract(available, line_amount(lines.required));
    set_line_amount(lines.balance, balance);
    // Stored as a positive amount, and zero when the column is covered.
    underpayment[k] = balance < 0 ? subtract(0, balance) : 0;
    set_line_amount(lines.underpayment, underpayment[k]);
    // The balance is carried with its sign, so a shortfall lowers what the next column has
    // available. With 250 required each time, paying 200 and then 250 leaves both columns 50
    // short.
    carried = balance;
  }

  const int end_day = date_day(kEndDate);
  int covering[4];
  for (int k = 0; k < 4; ++k) {
    Amount open = line_amount(kColumnLines[k].required);
    const int due_day = date_day(kColumns[k].due_date);
    covering[k] = end_day;
    // The payments are shared by all four rounds, so money used for one installment is gone for
    // the next. All nine entries take part here, including the one left out of the sums.
    for (int j = 0; j < 9 && open > 0; ++j) {
      Payment& payment = payments[j];
      // An entry already used up must not set the covering day of a later installment.
      if (payment.amount == 0) continue;
      if (payment.amount <= open) {
        open = subtract(open, payment.amount);
        payment.amount = 0;
        covering[k] = payment.day;
      } else {
        // The rest stays for the next installment: 400 against 150 still open leaves 250.
        payment.amount -= open;
        open = 0;
        if (covering[k] == end_day || covering[k] <= due_day) covering[k] = payment.day;
      }
    }
  }

  Amount total = 0;
  for (int k = 0; k < 4; ++k) {
    const ColumnLines& lines = kColumnLines[k];
    if (underpayment[k] <= 0) {
      clear_column_penalty(lines);
      continue;
    }
    if (!line_protected(lines.date)) {
      char text[9];
      // Cut off at the period's end, because what is still unpaid then is carried into the next
      // column and charged there; a longer count would charge the same days twice.
      if (covering[k] > date_day(kColumns[k].period_end))
        copy_text(text, kColumns[k].period_end, 8);
      else
        covering_date_text(k, covering[k], text);
      text[8] = '\0';
      set_line_text(lines.date, text);
    }
    // Counted from the date on the line, so a protected date also decides the days, the factor and
    // the penalty.
    int days = date_day(line_text(lines.date)) - date_day(kColumns[k].due_date);
    if (days < 0) days = 0;
    set_line_count(lines.days, to_count(days));
    const float factor = penalty_factor(k, days);
    char factor_text[32];
    // The five decimals are for the line alone; the penalty is worked out from the unrounded
    // factor.
    std::snprintf(factor_text, sizeof factor_text, "%7.5f", static_cast<double>(factor));
    set_line_text(lines.factor, factor_text);
    // Being 50,000 cents short for the whole first period gives about 501 cents before rounding.
    const Amount penalty = round_amount(
        truncate_cents(static_cast<double>(underpayment[k]) * static_cast<double>(factor)));
    set_line_amount(lines.penalty, penalty);
    total = add(total, penalty);
  }
  set_line_amount(ref::f11::rm_total_penalty, total);
}

}  // namespace

void calculate_estimated_payments() {
  switch_data_page(kPaymentsForm);
  constexpr LineRef kPayments[6] = {ref::f14::est_1, ref::f14::est_2, ref::f14::est_3,
                                    ref::f14::est_4, ref::f14::est_5, ref::f14::est_6};
  Amount total = 0;
  for (int i = 0; i < 6; ++i) {
    const Amount amount = line_amount(kPayments[i]);
    // The order of the cells matters to calculate_penalty: it takes the first as the prior year's
    // overpayment and the next four as the dated payments. The sixth counts in the total alone.
    g_return.results.estimated_payment[i] = amount;
    total = add(total, amount);
  }
  set_line_amount(ref::f14::est_total, total);
  const MainFormLines& main = return_main_form_lines();
  // The short form has no such line; there the total stays on form 14 and in the cells.
  if (main.estimated_payments != nullptr) set_line_amount(*main.estimated_payments, total);
}

void calculate_penalty() {
  switch_data_page(11);
  const MainFormLines& main = return_main_form_lines();

  // Filled in before either method runs, since both work with this date as a day number.
  if (is_blank_date(line_text(ref::f11::pen_payment_5_date)))
    set_line_text(ref::f11::pen_payment_5_date, kEndDate);

  // Any answer but 'N', blank included, becomes 'Y', so the defaults lead toward the short method.
  if (line_char(ref::f11::pen_withholding_even) != 'N')
    set_line_char(ref::f11::pen_withholding_even, 'Y');
  if (line_char(ref::f11::pen_equal_installments) != 'N')
    set_line_char(ref::f11::pen_equal_installments, 'Y');
  const char even = line_char(ref::f11::pen_withholding_even);
  const char equal = line_char(ref::f11::pen_equal_installments);
  set_line_char(ref::f11::pen_annualized_box, equal == 'Y' ? ' ' : 'X');
  // The short method takes no account of separate installments, so an 'N' to any of the three
  // questions leads to the regular method.
  if (even == 'N' || equal == 'N' || line_char(ref::f11::pen_short_method) == 'N')
    set_line_char(ref::f11::pen_short_method, 'N');
  else
    set_line_char(ref::f11::pen_short_method, 'Y');

  const Amount total_tax = line_amount(main.total_tax);
  // By default the fifth payment is the balance due, and zero when the payments exceed the tax.
  set_amount_unless_protected(
      ref::f11::pen_payment_5,
      not_below_zero(subtract(total_tax, line_amount(main.total_payments))));

  const Amount withheld = add(add(line_amount(main.state_tax_withheld), line_amount(main.nyc_tax_withheld)),
                              line_amount(main.yonkers_tax_withheld));
  constexpr LineRef kWithholding[3] = {ref::f11::pen_withholding_1, ref::f11::pen_withholding_2,
                                       ref::f11::pen_withholding_3};
  if (even == 'Y')
    for (const LineRef& line : kWithholding)
      set_amount_unless_protected(line, round_amount(withheld / 4));
  Amount first_three = 0;
  for (const LineRef& line : kWithholding) first_three = add(first_three, line_amount(line));
  // The last share takes the remainder, so the four add up to the withholding even when some of
  // the first three are protected: 300 each out of 1,000 leave 100.
  set_line_amount(ref::f11::pen_withholding_4, subtract(withheld, first_three));

  // With form 14 present its cells replace the overpayment and the four payment amounts; without
  // it those lines keep what they hold. The payment dates are not touched.
  if (g_return.catalog[kPaymentsForm].copy_count != 0) {
    set_line_amount(ref::f11::pen_prior_overpayment, g_return.results.estimated_payment[0]);
    for (int i = 0; i < 4; ++i)
      set_line_amount(kPaymentLines[i].amount, g_return.results.estimated_payment[i + 1]);
  }

  const Amount tax = subtract(subtract(total_tax, line_amount(main.contributions)),
                              line_amount(main.real_property_tax_credit));
  set_line_amount(ref::f11::pen_tax, tax);
  // The rate 9000 is 90 %, so a tax of 5,000 gives 4,500.
  const Amount ninety = apply_rate(tax, 9000);
  set_line_amount(ref::f11::pen_ninety_percent, ninety);
  set_line_amount(ref::f11::pen_withholding_total, withheld);
  // Estimated payments are not taken off here, so the threshold test looks at tax and withholding
  // alone.
  const Amount after_withholding = not_below_zero(subtract(tax, withheld));
  set_line_amount(ref::f11::pen_tax_after_withholding, after_withholding);
  const Amount prior = line_amount(ref::f11::pen_prior_year_tax);
  // The smaller figure is enough: a prior year tax of 4,000 against 4,500 requires 4,000. A prior
  // year tax of zero brings the requirement to zero when the 90 % figure is positive.
  set_line_amount(ref::f11::pen_required_annual, prior < ninety ? prior : ninety);

  const int owes = after_withholding >= kPenaltyThreshold;
  const int short_method = line_char(ref::f11::pen_short_method) == 'Y';
  // Whatever does not run is cleared, and below the threshold that is both methods, so no penalty
  // from an earlier calculation remains.
  if (!(owes && short_method)) clear_short_method();
  if (!(owes && !short_method)) clear_regular_method();
  if (owes) {
    if (short_method)
      run_short_method();
    else
      run_regular_method();
  }

  // At least one of the two totals is zero by now, so adding them gives the penalty of the method
  // that ran. The short form has no penalty line to receive it.
  if (main.penalty != nullptr)
    set_line_amount(*main.penalty, add(line_amount(ref::f11::sm_penalty),
                                       line_amount(ref::f11::rm_total_penalty)));
}

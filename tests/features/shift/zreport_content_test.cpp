// What the Z-report viewer shows and prints of a Z-report map: the rows of
// each panel and of the printout, amounts at the store currency's decimals
// on screen and in print, counts whole, a text figure as it stands.
#include <gtest/gtest.h>

#include "core/i18n/app_i18n.h"
#include "features/shift/presentation/zreport/zreport_content.h"

namespace vel {
namespace {

using ZJson = nlohmann::ordered_json;

// Gives the value of the first row with that key. The marker for a missing row differs from "-",
// which is what a row without a figure shows.
QString zcValueOf(const std::vector<ZReportScreenRow>& rows, const QString& key)
{
  for (const ZReportScreenRow& r : rows)
    if (r.key == key) return r.value;
  return QStringLiteral("<none>");
}

class ZReportContentTest : public ::testing::Test {
 protected:
  // The language is held by a shared instance, so it is set before each test; the labels expected
  // below are the English ones.
  void SetUp() override { I18n::instance().setCurrentLanguage("en"); }
};

// An absent figure shows as "-", but an absent variance counts as zero and prints "0.00". Drawer
// and payment rows vanish when empty, and so do their headings in print.
TEST_F(ZReportContentTest, AnEmptyMapShowsDashesAZeroVarianceAndPrintsTheFixedRows)
{
  const ZReportFigures f = ZReportFigures::read(ZJson::object(), 2);
  const std::vector<ZReportScreenRow> summary = zreportSummaryRows(f, 2, false);
  ASSERT_EQ(summary.size(), 5u);
  for (const ZReportScreenRow& r : summary) EXPECT_EQ(r.value, "-") << r.key.toStdString();
  EXPECT_TRUE(zreportDrawerRows(f, 2).empty());
  EXPECT_TRUE(zreportPaymentRows(f, 2, false).empty());
  EXPECT_EQ(zreportMoney(f.variance, 2), "0.00");
  EXPECT_FALSE(f.varianceShort());

  // A row with no value at all is a heading; "-" marks a figure that is missing.
  const std::vector<ZReportPrintRow> expected = {
      {"Summary", std::nullopt}, {"Gross Sales", "-"}, {"Net Sales", "-"}, {"Tax", "-"},
      {"Refunds", "-"},          {"Orders", "-"},      {"Variance", "0.00"}};
  EXPECT_EQ(zreportPrintRows(f, 2, false), expected);
  // The Arabic print follows its own flag, whatever the UI language.
  EXPECT_EQ(zreportPrintRows(f, 2, true).front().first, "الملخص");
  // The variance is the last row here because this map has no payments and no refunds by method to
  // follow it.
  EXPECT_EQ(zreportPrintRows(f, 2, true).back(), ZReportPrintRow("الفرق", "0.00"));
}

// Money at the currency's decimals on screen and in print alike: 3 decimals
// keep 12.345 whole, 0 decimals print 100, not "100.0" and not "100.00".
TEST_F(ZReportContentTest, AmountsFollowTheCurrencyDecimalsOnScreenAndInPrint)
{
  struct Case {
    int decimals;
    ZJson gross;
    const char* shown;
  };
  // The gross may be a number or a text holding one, and both are formatted alike: "7" at 3
  // decimals gives "7.000". At 0 decimals 99.5 rounds up to "100".
  const Case cases[] = {{2, 1234.5, "1234.50"}, {3, 12.345, "12.345"}, {0, 100, "100"},
                        {2, "12.5", "12.50"},   {0, 99.5, "100"},      {3, "7", "7.000"}};
  for (const Case& c : cases) {
    const ZReportFigures f = ZReportFigures::read({{"summary", {{"gross_sales", c.gross}, {"order_count", 12}}}}, c.decimals);
    EXPECT_EQ(zcValueOf(zreportSummaryRows(f, c.decimals, false), "gross"), c.shown) << c.gross.dump();
    const std::vector<ZReportPrintRow> print = zreportPrintRows(f, c.decimals, false);
    // Row 0 is the "Summary" heading, so the gross sales stand at index 1.
    EXPECT_EQ(print[1], ZReportPrintRow("Gross Sales", QString::fromLatin1(c.shown))) << c.gross.dump();
    // A count stays whole in every currency.
    EXPECT_EQ(zcValueOf(zreportSummaryRows(f, c.decimals, false), "orders"), "12");
  }
}

TEST_F(ZReportContentTest, PaymentsShowTheirMethodLabelOnScreenAndAsReceivedInPrint)
{
  // Five entries give four rows: the bare text is no payment and is skipped, while the object with
  // a null method and no amount stays as a row of dashes.
  const ZJson map = {{"payments",
                      {{{"method", "CARD"}, {"amount", "50"}},
                       {{"method", "voucher"}, {"amount", "n/a"}},
                       {{"method", 7}, {"amount", 3}},
                       {{"method", nullptr}},
                       "not a payment"}}};
  const ZReportFigures f = ZReportFigures::read(map, 2);
  const std::vector<ZReportScreenRow> rows = zreportPaymentRows(f, 2, false);
  ASSERT_EQ(rows.size(), 4u);
  // A known method gets its label whatever the case it came in; an unknown one such as "voucher"
  // is shown as received.
  EXPECT_EQ(rows[0].label, "Card");
  EXPECT_EQ(rows[0].value, "50.00");
  EXPECT_EQ(rows[1].label, "voucher");
  EXPECT_EQ(rows[1].value, "n/a");
  EXPECT_EQ(rows[2].label, "7");
  EXPECT_EQ(rows[2].value, "3.00");
  EXPECT_EQ(rows[3].label, "-");
  EXPECT_EQ(rows[3].value, "-");

  const std::vector<ZReportPrintRow> print = zreportPrintRows(f, 2, false);
  const auto heading = std::find(print.begin(), print.end(), ZReportPrintRow("Payments Breakdown", std::nullopt));
  ASSERT_NE(heading, print.end());
  // Takes all that follows the heading up to the end, so a stray row after the payments would fail
  // the comparison too.
  const std::vector<ZReportPrintRow> payments(heading + 1, print.end());
  const std::vector<ZReportPrintRow> expected = {{"CARD", "50.00"}, {"voucher", "n/a"}, {"7", "3.00"}, {"-", "-"}};
  EXPECT_EQ(payments, expected);
}

TEST_F(ZReportContentTest, PaymentsComeFromTheRootElseTheZReportSectionAnObjectGivingItsValues)
{
  struct Case {
    ZJson map;
    std::vector<QString> methods;
  };
  // In the first case the payments are an object: its keys "b" and "a" are ignored and the values
  // keep the order they were written in, so Cash comes before Card. In the last case the section
  // itself is a text and gives no payments.
  const Case cases[] = {
      {{{"payments", {{"b", {{"method", "cash"}, {"amount", 5}}}, {"a", {{"method", "card"}, {"amount", 1}}}}}},
       {"Cash", "Card"}},
      {{{"z_report", {{"payments", {{{"method", "wallet"}, {"amount", 2}}}}}}}, {"Wallet"}},
      // Present at the root, even unreadable, the section is not asked.
      {{{"payments", "none"}, {"z_report", {{"payments", {{{"method", "cash"}, {"amount", 2}}}}}}}, {}},
      {{{"z_report", "not a section"}}, {}},
  };
  for (const Case& c : cases) {
    std::vector<QString> methods;
    for (const ZReportScreenRow& r : zreportPaymentRows(ZReportFigures::read(c.map, 2), 2, false)) methods.push_back(r.label);
    EXPECT_EQ(methods, c.methods) << c.map.dump();
  }
}

TEST_F(ZReportContentTest, VoidsDiscountsAndRefundsByMethodAppearOnlyWhenTheMapHasThem)
{
  // Of the four refunds two are dropped: the blank method, and the wallet's 0.0004, which rounds
  // to 0.00 at 2 decimals. A refund may be a bare amount, whose count then shows as 0, or an
  // object with amount and count.
  const ZJson map = {{"void_count", 2},
                     {"discount_total", "4.5"},
                     {"refunds_by_method", {{"cash", 10}, {" ", 3}, {"wallet", 0.0004}, {"card", {{"amount", "5.5"}, {"count", "2"}}}}}};
  const ZReportFigures f = ZReportFigures::read(map, 2);
  const std::vector<ZReportScreenRow> summary = zreportSummaryRows(f, 2, false);
  EXPECT_EQ(zcValueOf(summary, "discount"), "4.50");
  // The map has a count of voids but no amount, so the count goes into the label and the value is
  // a dash.
  EXPECT_EQ(zcValueOf(summary, "voids"), "-");
  const auto voids = std::find_if(summary.begin(), summary.end(), [](const auto& r) { return r.key == "voids"; });
  ASSERT_NE(voids, summary.end());
  EXPECT_EQ(voids->label, "Voided (2) · not in sales");

  const std::vector<ZReportScreenRow> payments = zreportPaymentRows(f, 2, false);
  // One heading and the two refunds that remain; the map has no payments, so none come before
  // them.
  ASSERT_EQ(payments.size(), 3u);
  EXPECT_TRUE(payments[0].heading);
  EXPECT_EQ(payments[0].label, "Refunds by method");
  EXPECT_EQ(payments[1].label, "Cash (0)");
  EXPECT_EQ(payments[1].value, "10.00");
  EXPECT_EQ(payments[2].label, "Card (2)");
  EXPECT_EQ(payments[2].value, "5.50");

  const std::vector<ZReportPrintRow> print = zreportPrintRows(f, 2, false);
  const std::vector<ZReportPrintRow> expected = {
      {"Summary", std::nullopt},
      {"Gross Sales", "-"},
      {"Net Sales", "-"},
      {"Tax", "-"},
      {"Refunds", "-"},
      {"Discounts", "4.50"},
      {"Voided (2) · not in sales", "-"},
      {"Orders", "-"},
      {"Variance", "0.00"},
      {"Refunds by method", std::nullopt},
      {"Cash (0)", "10.00"},
      {"Card (2)", "5.50"},
  };
  EXPECT_EQ(print, expected);
}

TEST_F(ZReportContentTest, TheTallyRowsAndTheVarianceSignFollowTheRoundedFigures)
{
  // The pay-out total is not a number, so its row is left out of the drawer and two of the three
  // figures remain.
  const ZJson map = {{"tally", {{"cash_sales", 100}, {"expected_cash", "80.5"}, {"pay_out_total", "n/a"}}},
                     {"variance", -0.01}};
  const ZReportFigures f = ZReportFigures::read(map, 2);
  const std::vector<ZReportScreenRow> drawer = zreportDrawerRows(f, 2);
  ASSERT_EQ(drawer.size(), 2u);
  EXPECT_EQ(drawer[0].label, "Cash sales");
  EXPECT_EQ(drawer[1].value, "80.50");
  EXPECT_TRUE(f.varianceShort());

  const std::vector<ZReportPrintRow> print = zreportPrintRows(f, 2, false);
  // Skips the six rows ahead of the tally: the Summary heading, gross, net, tax, refunds and
  // orders. The variance is printed after the tally, not among the summary rows.
  const std::vector<ZReportPrintRow> tail(print.begin() + 6, print.end());
  const std::vector<ZReportPrintRow> expected = {
      {"Drawer Tally", std::nullopt}, {"Cash Sales", "100.00"}, {"Expected Cash", "80.50"}, {"Variance", "-0.01"}};
  EXPECT_EQ(tail, expected);

  struct Case {
    ZJson variance;
    int decimals;
    bool shortfall;
  };
  // The sign is taken after rounding: -0.004 is zero at 2 decimals and no shortfall, but stays
  // negative at 3. A text "-1" counts as a number, and "n/a" is never short.
  const Case cases[] = {{0, 2, false}, {-0.004, 2, false}, {-0.004, 3, true}, {"-1", 0, true}, {"n/a", 2, false}};
  for (const Case& c : cases)
    EXPECT_EQ(ZReportFigures::read({{"variance", c.variance}}, c.decimals).varianceShort(), c.shortfall)
        << c.variance.dump() << " at " << c.decimals;
}

}  // namespace
}  // namespace vel

/*
 * Turns a Z-report map into figures, and the figures into label and value rows for the screen and
 * for paper. ZReportFigures::read parses the map once, and the row builders work from its result
 * alone. The screen builders give rows with fixed keys and labels for the screen, while
 * zreportPrintRows builds the whole printed list in Arabic or English. The variance is already
 * rounded in read, so the same number of decimals should be passed to read and to the builders.
 */
#include "features/shift/presentation/zreport/zreport_content.h"

#include "core/i18n/app_i18n.h"
#include "core/utils/json_readers.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// Halves move away from zero on both sides: at two decimals 2.345 becomes 2.35 and -2.345 becomes
// -2.35.
Decimal zreportAt(const Decimal& d, int decimals) { return d.roundHalfAwayFromZero(decimals); }

std::vector<Json> zreportPaymentsOf(const Json& map)
{
  if (!map.is_object()) return {};
  // The key's presence decides, not its content: an empty top-level "payments" gives no payments
  // even if "z_report" holds some. The section is read only when the key is missing.
  if (const auto it = map.find("payments"); it != map.end()) return coerceMapList(*it);
  const Json& section = jsonField(map, "z_report");
  if (section.is_object()) return coerceMapList(jsonField(section, "payments"));
  return {};
}

ZReportScreenRow zreportRow(QString key, QString label, QString value, bool emphasised = false)
{
  ZReportScreenRow r;
  r.key = std::move(key);
  r.label = std::move(label);
  r.value = std::move(value);
  r.emphasised = emphasised;
  return r;
}

QString zreportPrintLabel(bool arabic, const char* key) { return translateArabicOrEnglish(arabic, QString::fromLatin1(key)); }

// The paper keeps Arabic or English; the screen speaks the UI's language.
QString zreportScreenVoidsLabel(qint64 count, bool arabic)
{
  return translateOnScreen(arabic, QStringLiteral("zreport.voids"), {QString::number(count)});
}

// Ties one tally figure to its row key, its two label keys and its field in ShiftCashTally, by
// pointer to member. The drawer rows, the printed tally and hasTally() all loop over the same
// table, so a new figure needs just one more entry there.
struct ZReportTallyLine {
  const char* key;
  const char* screenKey;
  const char* printKey;
  std::optional<Decimal> ShiftCashTally::*member;
};

// The order here is the order of the rows, on screen and on paper.
constexpr ZReportTallyLine kZReportTallyLines[] = {
    {"cashSales", "tally.cashSales", "zreport.print.cashSales", &ShiftCashTally::cashSales},
    {"cashRefunds", "tally.cashRefunds", "zreport.print.cashRefunds", &ShiftCashTally::cashRefunds},
    {"payIn", "tally.payIn", "zreport.print.payIn", &ShiftCashTally::payIn},
    {"payOut", "tally.payOut", "zreport.print.payOut", &ShiftCashTally::payOut},
    {"expectedCash", "tally.expectedCash", "zreport.print.expectedCash", &ShiftCashTally::expectedCash},
};

}  // namespace

ZReportFigures ZReportFigures::read(const Json& map, int decimals)
{
  ZReportFigures f;
  f.summary = ZReportSummary::fromAny(map);
  f.tally = ShiftCashTally::fromAny(map);
  // A missing variance becomes zero here, so from this point it can't be told from a drawer that
  // balanced; at two decimals both print as 0.00, not as "-".
  f.variance = zreportAt(f.summary.variance.value_or(Decimal()), decimals);
  f.payments = zreportPaymentsOf(map);
  return f;
}

bool ZReportFigures::hasTally() const
{
  // Tests presence, not amount: a tally whose only figure is a zero still counts, and gets its
  // heading on paper.
  for (const ZReportTallyLine& line : kZReportTallyLines)
    if (tally.*line.member) return true;
  return false;
}

QString zreportMoney(const std::optional<Decimal>& amount, int decimals)
{
  // The dash means the figure was not given; a zero that was given shows as 0.00 at two decimals.
  if (!amount) return QStringLiteral("-");
  return amount->toFixed(decimals);
}

// Formats a raw JSON value that may be a number, text or null. At two decimals the number 12.5 and
// the text " 12.5 " both give 12.50, null gives "-", and text that is no number, such as "n/a",
// comes back unchanged and untrimmed.
QString zreportFigure(const Json& value, int decimals)
{
  if (value.is_null()) return QStringLiteral("-");
  if (value.is_number()) {
    if (const std::optional<Decimal> d = asDecimalOrNull(value)) return d->toFixed(decimals);
  }
  const QString text = coerceString(value).value_or(QString());
  if (value.is_string()) {
    if (const std::optional<Decimal> d = Decimal::parse(text.trimmed())) return d->toFixed(decimals);
  }
  return text;
}

QString zreportMethodLabel(const QString& method)
{
  const QString key = QStringLiteral("zreport.method.") + method.toLower();
  const QString text = translate(key);
  // An answer equal to the key is taken to mean that there is no text for it. Only the key is
  // lower-cased, so "CASH" and "cash" share a label, while an unknown method keeps the spelling it
  // came with.
  return text == key ? method : text;
}

QString zreportPaymentMethod(const Json& payment)
{
  return coerceString(jsonField(payment, "method")).value_or(QStringLiteral("-"));
}

QString zreportVoidsLabel(qint64 count, bool arabic)
{
  return translateArabicOrEnglish(arabic, QStringLiteral("zreport.voids"), {QString::number(count)});
}

// Gross, net, tax, refunds and orders always get a row, with "-" when absent, so the block keeps
// its shape. Discount and voids appear only when the report gives them.
std::vector<ZReportScreenRow> zreportSummaryRows(const ZReportFigures& f, int decimals, bool arabic)
{
  const ZReportSummary& s = f.summary;
  std::vector<ZReportScreenRow> rows;
  rows.push_back(zreportRow(QString::fromLatin1("gross"), translate("Gross Sales"), zreportMoney(s.grossSales, decimals)));
  rows.push_back(zreportRow(QString::fromLatin1("net"), translate("Net Sales"), zreportMoney(s.netSales, decimals), true));
  rows.push_back(zreportRow(QString::fromLatin1("tax"), translate("Tax"), zreportMoney(s.taxTotal, decimals)));
  rows.push_back(zreportRow(QString::fromLatin1("refunds"), translate("Refunds"), zreportMoney(s.refundTotal, decimals)));
  if (s.discountTotal) rows.push_back(zreportRow(QString::fromLatin1("discount"), translate("Discount"), zreportMoney(s.discountTotal, decimals)));
  // The count decides whether the row exists, not the amount: a count without a total shows "-" as
  // its value, and a total without a count is not shown.
  if (s.voidCount) rows.push_back(zreportRow(QString::fromLatin1("voids"), zreportScreenVoidsLabel(*s.voidCount, arabic), zreportMoney(s.voidTotal, decimals)));
  rows.push_back(zreportRow(QString::fromLatin1("orders"), translate("Orders"), s.orderCount ? QString::number(*s.orderCount) : QStringLiteral("-")));
  return rows;
}

std::vector<ZReportScreenRow> zreportDrawerRows(const ZReportFigures& f, int decimals)
{
  std::vector<ZReportScreenRow> rows;
  // Absent figures are skipped, not dashed, so a report without a tally gives an empty list.
  for (const ZReportTallyLine& line : kZReportTallyLines)
    if (const auto& v = f.tally.*line.member) rows.push_back(zreportRow(QString::fromLatin1(line.key), translate(line.screenKey), zreportMoney(v, decimals)));
  return rows;
}

std::vector<ZReportScreenRow> zreportPaymentRows(const ZReportFigures& f, int decimals, bool arabic)
{
  std::vector<ZReportScreenRow> rows;
  int n = 0;
  for (const Json& p : f.payments) {
    // Rows are numbered from payment.0 in the order of the report, so two payments with the same
    // method still have different keys.
    rows.push_back(zreportRow(QStringLiteral("payment.%1").arg(n++), zreportMethodLabel(zreportPaymentMethod(p)),
                    zreportFigure(jsonField(p, "amount"), decimals)));
  }
  // Leaves before the heading is made, so it never stands without rows under it.
  if (f.summary.refundsByMethod.empty()) return rows;
  ZReportScreenRow heading;
  heading.key = QStringLiteral("refunds.heading");
  heading.label = translateOnScreen(arabic, QStringLiteral("zreport.refundsByMethod"));
  heading.heading = true;
  rows.push_back(heading);
  // The refunds count from 0 again; their own prefix keeps refund.0 apart from payment.0.
  n = 0;
  for (const RefundByMethod& r : f.summary.refundsByMethod) {
    rows.push_back(zreportRow(QStringLiteral("refund.%1").arg(n++),
                    zreportMethodLabel(r.method) + QStringLiteral(" (") + QString::number(r.count) + QStringLiteral(")"),
                    zreportMoney(r.amount, decimals)));
  }
  return rows;
}

std::vector<ZReportPrintRow> zreportPrintRows(const ZReportFigures& f, int decimals, bool arabic)
{
  const ZReportSummary& s = f.summary;
  std::vector<ZReportPrintRow> rows;
  // A row with no value is what marks a heading in the printed list; ordinary rows carry text, if
  // only "-".
  const auto heading = [&](const char* key) { rows.emplace_back(zreportPrintLabel(arabic, key), std::nullopt); };
  const auto row = [&](QString label, QString value) { rows.emplace_back(std::move(label), std::move(value)); };
  heading("zreport.print.summary");
  row(zreportPrintLabel(arabic, "zreport.print.gross"), zreportMoney(s.grossSales, decimals));
  row(zreportPrintLabel(arabic, "zreport.print.net"), zreportMoney(s.netSales, decimals));
  row(zreportPrintLabel(arabic, "zreport.print.tax"), zreportMoney(s.taxTotal, decimals));
  row(zreportPrintLabel(arabic, "zreport.print.refunds"), zreportMoney(s.refundTotal, decimals));
  if (s.discountTotal) row(zreportPrintLabel(arabic, "zreport.print.discounts"), zreportMoney(s.discountTotal, decimals));
  if (s.voidCount) row(zreportVoidsLabel(*s.voidCount, arabic), zreportMoney(s.voidTotal, decimals));
  row(zreportPrintLabel(arabic, "zreport.print.orders"), s.orderCount ? QString::number(*s.orderCount) : QStringLiteral("-"));
  if (f.hasTally()) {
    heading("zreport.print.tally");
    for (const ZReportTallyLine& line : kZReportTallyLines)
      if (const auto& v = f.tally.*line.member) row(zreportPrintLabel(arabic, line.printKey), zreportMoney(v, decimals));
  }
  // Outside the tally's condition, so the variance is printed even when no tally figure was given.
  row(zreportPrintLabel(arabic, "zreport.print.variance"), zreportMoney(f.variance, decimals));
  if (!f.payments.empty()) {
    heading("zreport.print.payments");
    for (const Json& p : f.payments) row(zreportPaymentMethod(p), zreportFigure(jsonField(p, "amount"), decimals));
  }
  if (!s.refundsByMethod.empty()) {
    heading("zreport.print.refundsByMethod");
    for (const RefundByMethod& r : s.refundsByMethod) {
      // zreportMethodLabel follows the UI's language, which may be neither Arabic nor English, so
      // the lookup and its fallback are done here for the paper's language. A method "Voucher"
      // with no text and a count of 2 prints as "Voucher (2)".
      const QString method = translateArabicOrEnglish(arabic, QStringLiteral("zreport.method.") + r.method.toLower());
      const QString label = method == QStringLiteral("zreport.method.") + r.method.toLower() ? r.method : method;
      row(label + QStringLiteral(" (") + QString::number(r.count) + QStringLiteral(")"), zreportMoney(r.amount, decimals));
    }
  }
  return rows;
}

}  // namespace vel

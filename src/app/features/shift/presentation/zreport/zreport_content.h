#pragma once
// What the Z-report viewer shows and prints, read afresh from the Z-report
// map: the sales summary, the drawer tally, the variance and the payments
// list, with their screen rows and the rows of the printout. Every amount is
// written at the store currency's decimals, on screen and in print; counts
// stay whole, and a figure the back end sent as text that is no number is
// shown as that text.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

#include "core/money/decimal.h"
#include "features/shift/domain/entities/shift_money.h"

namespace vel {

struct ZReportFigures {
  ZReportSummary summary;
  ShiftCashTally tally;
  // The summary's variance at the currency's decimals, 0 when absent.
  Decimal variance;
  // The map's "payments", else its "z_report" section's, as object
  // elements (an object's object values, in its order).
  std::vector<nlohmann::ordered_json> payments;

  static ZReportFigures read(const nlohmann::ordered_json& map, int decimals);
  bool hasTally() const;
  // Negative once rounded to the currency: a shortfall the cashier can see.
  bool varianceShort() const { return variance.isNegative(); }
};

// One row of a panel on screen. A heading row has no value.
struct ZReportScreenRow {
  QString key;
  QString label;
  QString value;
  bool emphasised = false;
  bool heading = false;
  bool operator==(const ZReportScreenRow&) const = default;
};

using ZReportPrintRow = std::pair<QString, std::optional<QString>>;

// An amount at `decimals`, "-" when absent.
QString zreportMoney(const std::optional<Decimal>& amount, int decimals);
// A figure as the back end sent it: a number, or a text that reads as one,
// at `decimals`; any other text as it stands; "-" when absent or null.
QString zreportFigure(const nlohmann::ordered_json& value, int decimals);
// The label of a payment method: the translation of "zreport.method." and
// the method in lower case when the text tables have it, else the method as
// received.
QString zreportMethodLabel(const QString& method);
// A payment's method in its text form, "-" when absent or null.
QString zreportPaymentMethod(const nlohmann::ordered_json& payment);
// "Voided (n) · not in sales" as the printout words it: Arabic when `arabic`,
// else English. The screen's row follows the UI language.
QString zreportVoidsLabel(qint64 count, bool arabic);

std::vector<ZReportScreenRow> zreportSummaryRows(const ZReportFigures& f, int decimals, bool arabic);
// The tally rows present; the variance row is the view's own (it is coloured).
std::vector<ZReportScreenRow> zreportDrawerRows(const ZReportFigures& f, int decimals);
// One row per payment, then, when there are refunds by method, their heading
// and one row each.
std::vector<ZReportScreenRow> zreportPaymentRows(const ZReportFigures& f, int decimals, bool arabic);

// The printout's rows, labelled in Arabic when `arabic`, else in English.
std::vector<ZReportPrintRow> zreportPrintRows(const ZReportFigures& f, int decimals, bool arabic);

}  // namespace vel

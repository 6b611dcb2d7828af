#pragma once
// The rows of the split tender sheet's lists: the tenders as chips, the
// method chips that add one, the banknotes of the quick cash block and the
// totals card. Each is a list model reporting only what changed by key.
#include <QtCore/QString>

#include <vector>

#include "core/state/list_model.h"
#include "features/checkout/domain/tender_model.h"

namespace vel {

struct TenderChipRow {
  QString tenderId;
  QString method;  // the wire word
  QString label;   // "<method label>: <amount at 2 places>"
  QString icon;
  bool operator==(const TenderChipRow&) const = default;
};

// The method's icon name in the sheet: money, credit card, wallet, stars
// and QR code.
QString tenderMethodIcon(TenderMethod method);
// "<label>: <amount with exactly 2 decimals>".
QString tenderChipText(const TenderModel& tender, bool isArabic);
std::vector<TenderChipRow> tenderChipRows(const std::vector<TenderModel>& tenders, bool isArabic);

class TenderListModel final : public ListModel<TenderChipRow> {
 public:
  explicit TenderListModel(QObject* parent = nullptr);
};

struct TenderMethodRow {
  QString method;
  QString label;
  QString icon;
  bool operator==(const TenderMethodRow&) const = default;
};

// Cash, card, wallet, points, and InstaPay only with active details.
std::vector<TenderMethodRow> tenderMethodRows(bool instapayActive, bool isArabic);

class TenderMethodListModel final : public ListModel<TenderMethodRow> {
 public:
  explicit TenderMethodListModel(QObject* parent = nullptr);
};

struct BanknoteRow {
  QString amount;  // the value added ("50")
  QString label;   // "+ 50.00 SAR"
  bool operator==(const BanknoteRow&) const = default;
};

// 1, 5, 10, 20, 50, 100, 200 and 500 in every currency.
std::vector<BanknoteRow> banknoteRows(const QString& currencyCode, bool isArabic);

class BanknoteListModel final : public ListModel<BanknoteRow> {
 public:
  explicit BanknoteListModel(QObject* parent = nullptr);
};

struct TotalsRow {
  QString key;
  QString label;
  QString value;
  // "", "accent", "green"
  QString tone;
  bool bold = false;
  int size = 14;
  bool divider = false;  // a divider row; label and value empty
  bool operator==(const TotalsRow&) const = default;
};

class TotalsRowListModel final : public ListModel<TotalsRow> {
 public:
  explicit TotalsRowListModel(QObject* parent = nullptr);
};

}  // namespace vel

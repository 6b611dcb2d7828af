/*
 * Turns tenders, payment methods, banknotes and totals into flat rows of ready-made text, and
 * wraps each kind of row in a list model for QML. The free functions build rows from domain values
 * and the chosen language; they keep no state, so new rows have to be built when the tenders or
 * the language change. Each model's constructor only gives its base two things: the function that
 * yields a row's key and the role names with their getters. A role name is what a QML delegate
 * binds to, so renaming one here means renaming it there.
 */
#include "features/checkout/presentation/tender_list_model.h"

#include "core/currency/app_currency.h"
#include "core/currency/minor_units.h"
#include "core/i18n/app_i18n.h"

namespace vel {

namespace {

// Passes translate in as a callback, so the tender model picks the wording without depending on
// the translation code.
QString tenderListLabel(TenderMethod method, bool isArabic)
{
  return TenderModel::uiLabel(method, isArabic, [](const QString& key) { return translate(key); });
}

}  // namespace

QString tenderMethodIcon(TenderMethod method)
{
  // The switch has no default, which lets a compiler warn when a new method has no icon; a value
  // outside the enum still gets the cash icon below.
  switch (method) {
    case TenderMethod::cash: return QStringLiteral("payments");
    case TenderMethod::card: return QStringLiteral("credit_card");
    case TenderMethod::wallet: return QStringLiteral("account_balance_wallet");
    case TenderMethod::points: return QStringLiteral("stars");
    case TenderMethod::instapay: return QStringLiteral("qr_code");
  }
  return QStringLiteral("payments");
}

QString tenderChipText(const TenderModel& tender, bool isArabic)
{
  // Rounds half away from zero before formatting, so 12.345 shows as 12.35. The two places are
  // fixed here and do not follow the currency, unlike the banknote labels.
  return tenderListLabel(tender.method, isArabic) + QStringLiteral(": ") + tender.amount.roundHalfAwayFromZero(2).toFixed(2);
}

std::vector<TenderChipRow> tenderChipRows(const std::vector<TenderModel>& tenders, bool isArabic)
{
  std::vector<TenderChipRow> rows;
  rows.reserve(tenders.size());
  for (const TenderModel& t : tenders)
    rows.push_back({t.id, tenderMethodWire(t.method), tenderChipText(t, isArabic), tenderMethodIcon(t.method)});
  return rows;
}

// Rows are keyed by tender id, not by method, so two card tenders stay two separate chips.
TenderListModel::TenderListModel(QObject* parent)
    : ListModel<TenderChipRow>([](const TenderChipRow& r) { return r.tenderId; },
                               {{"tenderId", [](const TenderChipRow& r) { return QVariant(r.tenderId); }},
                                {"method", [](const TenderChipRow& r) { return QVariant(r.method); }},
                                {"label", [](const TenderChipRow& r) { return QVariant(r.label); }},
                                {"icon", [](const TenderChipRow& r) { return QVariant(r.icon); }}},
                               parent)
{
}

std::vector<TenderMethodRow> tenderMethodRows(bool instapayActive, bool isArabic)
{
  std::vector<TenderMethodRow> rows;
  // This list sets the order of the chips on screen. A method added to the enum does not appear
  // until it is added here too.
  for (TenderMethod m : {TenderMethod::cash, TenderMethod::card, TenderMethod::wallet, TenderMethod::points,
                         TenderMethod::instapay}) {
    if (m == TenderMethod::instapay && !instapayActive) continue;
    rows.push_back({tenderMethodWire(m), tenderListLabel(m, isArabic), tenderMethodIcon(m)});
  }
  return rows;
}

TenderMethodListModel::TenderMethodListModel(QObject* parent)
    : ListModel<TenderMethodRow>([](const TenderMethodRow& r) { return r.method; },
                                 {{"method", [](const TenderMethodRow& r) { return QVariant(r.method); }},
                                  {"label", [](const TenderMethodRow& r) { return QVariant(r.label); }},
                                  {"icon", [](const TenderMethodRow& r) { return QVariant(r.icon); }}},
                                 parent)
{
}

std::vector<BanknoteRow> banknoteRows(const QString& currencyCode, bool isArabic)
{
  // The decimals follow the currency: with an exponent of 2 the note 50 reads "+ 50.00", with 3 it
  // reads "+ 50.000".
  const int places = MinorUnits::exponentFor(currencyCode);
  const QString unit = currencyLabel(currencyCode, isArabic);
  std::vector<BanknoteRow> rows;
  for (int note : {1, 5, 10, 20, 50, 100, 200, 500}) {
    QString label = QStringLiteral("+ ") + Decimal(note).toFixed(places);
    // A currency without a label gets no trailing space.
    if (!unit.isEmpty()) label += QLatin1Char(' ') + unit;
    // The amount stays a bare whole number such as "50", free of sign, decimals and unit. It is
    // also the row's key, which works because the notes are all different.
    rows.push_back({QString::number(note), label});
  }
  return rows;
}

BanknoteListModel::BanknoteListModel(QObject* parent)
    : ListModel<BanknoteRow>([](const BanknoteRow& r) { return r.amount; },
                             {{"amount", [](const BanknoteRow& r) { return QVariant(r.amount); }},
                              {"label", [](const BanknoteRow& r) { return QVariant(r.label); }}},
                             parent)
{
}

// The row's key is exposed as "rowKey". Divider rows need a distinct key as well, since their
// label and value are empty.
TotalsRowListModel::TotalsRowListModel(QObject* parent)
    : ListModel<TotalsRow>([](const TotalsRow& r) { return r.key; },
                           {{"rowKey", [](const TotalsRow& r) { return QVariant(r.key); }},
                            {"label", [](const TotalsRow& r) { return QVariant(r.label); }},
                            {"value", [](const TotalsRow& r) { return QVariant(r.value); }},
                            {"tone", [](const TotalsRow& r) { return QVariant(r.tone); }},
                            {"bold", [](const TotalsRow& r) { return QVariant(r.bold); }},
                            {"size", [](const TotalsRow& r) { return QVariant(r.size); }},
                            {"divider", [](const TotalsRow& r) { return QVariant(r.divider); }}},
                           parent)
{
}

}  // namespace vel

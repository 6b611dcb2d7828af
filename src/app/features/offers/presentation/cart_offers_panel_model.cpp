/*
 * Turns the state of the cart's pricing into texts, flags and two row lists for QML. The property
 * getters read CartPricing afresh on each call, while the free items and hints are copied into
 * list models. CartPricing::changed drives refresh, which rebuilds both lists and then has the
 * property changes announced. The one action that goes the other way is removing the voucher,
 * which is handed straight to the pricing.
 */
#include "features/offers/presentation/cart_offers_panel_model.h"

#include <QtCore/QStringList>

#include "core/i18n/app_i18n.h"
#include "core/state/property_changes.h"
#include "features/offers/presentation/cart_pricing.h"

namespace vel {

CartOffersPanelModel::CartOffersPanelModel(CartPricing& pricing, QObject* parent)
    : QObject(parent),
      pricing_(pricing),
      freeItems_([](const OfferFreeItemRow& r) { return r.key; },
                 {{"name", [](const OfferFreeItemRow& r) { return QVariant(r.name); }},
                  {"quantity", [](const OfferFreeItemRow& r) { return QVariant(r.quantity); }},
                  {"text", [](const OfferFreeItemRow& r) { return QVariant(r.text); }}},
                 this),
      nudges_([](const OfferNudgeRow& r) { return r.key; },
              {{"text", [](const OfferNudgeRow& r) { return QVariant(r.text); }}}, this)
{
  // Has to exist before the first refresh, which calls notify on it.
  changes_ = std::make_unique<PropertyChanges>(this);
  connect(&pricing_, &CartPricing::changed, this, &CartOffersPanelModel::refresh);
  refresh();
}

// Defined here because the header only forward-declares PropertyChanges, and the unique_ptr needs
// the full type to delete it.
CartOffersPanelModel::~CartOffersPanelModel() = default;

bool CartOffersPanelModel::offersApplied() const { return pricing_.hasAppliedOffers(); }

bool CartOffersPanelModel::loading() const { return pricing_.state().offersLoading; }

bool CartOffersPanelModel::voucherButtonVisible() const { return !pricing_.state().voucherCode; }

QString CartOffersPanelModel::voucherPillText() const
{
  const auto& code = pricing_.state().voucherCode;
  if (!code) return {};
  QStringList parts{translate(QStringLiteral("offers.voucher")) + QStringLiteral(" ") + *code};
  // The lookup's details are optional, so the pill can be just the word and the code, or grow to
  // three parts such as "Voucher AB12 · Free coffee · owner".
  if (const auto& info = pricing_.state().voucherInfo) {
    if (info->title && !info->title->isEmpty()) parts << *info->title;
    if (info->customerName && !info->customerName->trimmed().isEmpty())
      parts << translate(QStringLiteral("offers.voucherOwner"), {*info->customerName});
  }
  return parts.join(QStringLiteral(" · "));
}

QString CartOffersPanelModel::voucherError() const { return pricing_.state().voucherError.value_or(QString()); }

QString CartOffersPanelModel::blockedByCodeText() const
{
  const auto& e = pricing_.state().offerEvaluation;
  if (!e || !e->blockedByCode || e->blockedByCode->title.isEmpty()) return {};
  return translate(QStringLiteral("offers.blockedByCode"),
                   {e->blockedByCode->title, e->blockedByCode->amount.toFixed(2)});
}

bool CartOffersPanelModel::unavailable() const
{
  // An offline mark alone is not enough: while an evaluation is still held the panel has something
  // to show.
  return !pricing_.state().offerEvaluation && pricing_.state().offersOffline;
}

void CartOffersPanelModel::removeVoucher() { pricing_.removeVoucher(); }

QString CartOffersPanelModel::offerLineLabel(const OfferReceiptLine& line, bool arabic)
{
  QString key = QStringLiteral("offers.offerDiscount");
  if (line.kind == u"voucher") key = QStringLiteral("offers.voucherDiscount");
  else if (line.kind == u"coupon") key = QStringLiteral("offers.couponDiscount");
  else if (line.kind == u"delivery") key = QStringLiteral("offers.freeDelivery");
  else if (line.kind == u"free_item") key = QStringLiteral("offers.freeItem");
  const QString generic = translate(key);
  const QString own = line.label(arabic).trimmed();
  // A label equal to the generic name is not repeated; an unknown kind falls back to the offer
  // discount name.
  if (own.isEmpty() || own == generic) return generic;
  return generic + QStringLiteral(" · ") + own;
}

void CartOffersPanelModel::refresh()
{
  std::vector<OfferFreeItemRow> items;
  std::vector<OfferNudgeRow> hints;
  if (const auto& e = pricing_.state().offerEvaluation) {
    const QString freeWord = translate(QStringLiteral("offers.freeItem"));
    for (int i = 0; i < e->freeItems.size(); ++i) {
      const OfferFreeItem& f = e->freeItems[i];
      // The index in the key keeps two rows of the same product apart: "0:p1" and "1:p1".
      items.push_back({QString::number(i) + QStringLiteral(":") + f.productId, f.name, f.quantity,
                       freeWord + QStringLiteral(": ") + f.name + QStringLiteral(" ×") + QString::number(f.quantity)});
    }
    for (int i = 0; i < e->nudges.size(); ++i)
      hints.push_back({QString::number(i) + QStringLiteral(":") + e->nudges[i].text, e->nudges[i].text});
  }
  // Replaced even when there is no evaluation, so rows of a cleared answer disappear.
  freeItems_.replace(std::move(items));
  nudges_.replace(std::move(hints));
  changes_->notify();
}

}  // namespace vel

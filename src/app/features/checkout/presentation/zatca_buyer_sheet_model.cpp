/*
 * Runs the buyer sheet from opening to saving: show() takes a snapshot of the cart's buyer, the
 * fields start from it, and save() turns the typed texts into a buyer, checks it and puts it on
 * the cart. Nothing reaches the cart before a save without errors or a clear(). refresh() has to
 * run first, because show() does nothing until the buyer is known to be offered.
 */
#include "features/checkout/presentation/zatca_buyer_sheet_model.h"

namespace vel {

ZatcaBuyerSheetModel::ZatcaBuyerSheetModel(std::shared_ptr<ZatcaBuyerCart> cart, QObject* parent)
    : QObject(parent), cart_(std::move(cart))
{
}

void ZatcaBuyerSheetModel::refresh()
{
  offered_ = cart_->buyerOffered();
  // Sent even when the offer is unchanged, since the button label and hasBuyer read the cart
  // directly and hang on the same signal.
  emit buyerChanged();
}

void ZatcaBuyerSheetModel::show()
{
  if (!offered_) return;
  start_ = cart_->buyer();
  // The language of the messages is fixed here until the next show().
  arabic_ = cart_->arabicUi();
  saveTried_ = false;
  errors_.clear();
  ++revision_;
  open_ = true;
  // Signals come last, because directly connected handlers run at once and must find the new state
  // complete.
  emit errorsChanged();
  emit openChanged();
}

QString ZatcaBuyerSheetModel::initial(const QString& key) const
{
  if (!start_) return QString();
  const ZatcaBuyer& b = *start_;
  if (key == u"name") return b.name;
  if (key == u"vat") return b.vatNumber;
  if (key == u"crn") return b.crn;
  if (key == u"building") return b.buildingNumber;
  if (key == u"street") return b.street;
  if (key == u"district") return b.district;
  if (key == u"city") return b.city;
  if (key == u"postal") return b.postalCode;
  return QString();
}

ZatcaBuyer ZatcaBuyerSheetModel::read(const QString& name, const QString& vat, const QString& crn,
                                      const QString& building, const QString& street, const QString& district,
                                      const QString& city, const QString& postal)
{
  ZatcaBuyer b;
  b.name = name.trimmed();
  b.vatNumber = ZatcaBuyer::digits(vat);
  b.crn = ZatcaBuyer::digits(crn);
  b.buildingNumber = ZatcaBuyer::digits(building);
  b.street = street.trimmed();
  b.district = district.trimmed();
  b.city = city.trimmed();
  b.postalCode = ZatcaBuyer::digits(postal);
  return b;
}

void ZatcaBuyerSheetModel::showErrors(const ZatcaBuyer& buyer)
{
  QHash<QString, QString> next;
  for (const auto& [key, message] : buyer.errors(arabic_)) next.insert(key, message);
  // Equal messages cause no signal, so typing that changes no error does not make QML read them
  // all again.
  if (next == errors_) return;
  errors_ = std::move(next);
  ++revision_;
  emit errorsChanged();
}

void ZatcaBuyerSheetModel::edited(const QString& name, const QString& vat, const QString& crn,
                                  const QString& building, const QString& street, const QString& district,
                                  const QString& city, const QString& postal)
{
  if (!open_ || !saveTried_) return;
  showErrors(read(name, vat, crn, building, street, district, city, postal));
}

bool ZatcaBuyerSheetModel::save(const QString& name, const QString& vat, const QString& crn,
                                const QString& building, const QString& street, const QString& district,
                                const QString& city, const QString& postal)
{
  if (!open_) return false;
  const ZatcaBuyer buyer = read(name, vat, crn, building, street, district, city, postal);
  // Set before the check, so that after a failed save edited() keeps the messages in step with the
  // fields.
  saveTried_ = true;
  showErrors(buyer);
  if (!errors_.isEmpty()) return false;
  cart_->setBuyer(buyer);
  emit buyerChanged();
  close();
  return true;
}

void ZatcaBuyerSheetModel::clear()
{
  cart_->setBuyer(std::nullopt);
  emit buyerChanged();
  close();
}

void ZatcaBuyerSheetModel::close()
{
  // A second close stays silent. clear() relies on this, as it may run while the sheet is shut.
  if (!open_) return;
  open_ = false;
  emit openChanged();
}

}  // namespace vel

#include "features/cart/presentation/sheets/cart_sheet_models.h"

#include "core/i18n/app_i18n.h"

namespace vel {

// ---- the holder as the models see it ----

DeliveryDraft OrderDetailsSheetEditors::deliveryDraft() const
{
  const SelectedOrderModel& d = cart_.cart();
  DeliveryDraft out;
  if (!d.orderType.isEmpty()) out.orderType = d.orderType;
  out.address = d.deliveryAddress;
  out.lat = d.deliveryLat;
  out.lng = d.deliveryLng;
  out.phone = d.deliveryPhone;
  out.contactName = d.deliveryContactName;
  out.notes = d.deliveryNotes;
  out.fee = d.deliveryFee;
  out.isCod = d.isCod;
  return out;
}

void OrderDetailsSheetEditors::setDeliveryDropoff(const QString& address, double lat, double lng)
{
  cart_.setDeliveryDropoff(address, lat, lng);
}

void OrderDetailsSheetEditors::setDeliveryDetails(const std::optional<QString>& contactName,
                                                  const std::optional<QString>& feeText, std::optional<bool> isCod,
                                                  const std::optional<QString>& notes,
                                                  const std::optional<QString>& phone, const Decimal& feeAmount)
{
  // The holder keeps the invoice's fee as its own figure; the amount is
  // exact here and only crosses into it.
  cart_.setDeliveryDetails(contactName, feeText, isCod, notes, phone, feeAmount.toDouble());
}

QString OrderDetailsSheetEditors::lineName(int index) const
{
  const auto& lines = cart_.cart().products;
  return index >= 0 && index < int(lines.size()) ? lines[std::size_t(index)].name : QString();
}

QString OrderDetailsSheetEditors::lineNote(int index) const
{
  const auto& lines = cart_.cart().products;
  return index >= 0 && index < int(lines.size()) ? lines[std::size_t(index)].note : QString();
}

// ---- the shared glue ----

void CartSheetGlue::setCart(OrderDetailsCubit* cart)
{
  if (cart_ == cart) return;
  cart_ = cart;
  emit cartChanged();
  tryBuild();
}

void CartSheetGlue::componentComplete()
{
  complete_ = true;
  tryBuild();
}

void CartSheetGlue::tryBuild()
{
  if (built_ || !complete_ || !cart_) return;
  built_ = true;
  editors_ = std::make_unique<OrderDetailsSheetEditors>(*cart_);
  build(*cart_);
}

// ---- the plain line editor ----

void CartLineEditorSheetModel::setIndex(int index)
{
  if (index_ == index) return;
  index_ = index;
  emit indexChanged();
}

void CartLineEditorSheetModel::build(OrderDetailsCubit& cart)
{
  const auto& lines = cart.cart().products;
  if (index_ < 0 || index_ >= int(lines.size())) return;
  const SelectOrderProductModel& line = lines[std::size_t(index_)];
  editor_.emplace(line);
  name_ = line.name;
  addons_ = line.addonLabels.isEmpty() ? QString()
                                       : QStringLiteral("+ ") + line.addonLabels.join(QStringLiteral(" · "));
  emit changed();
}

int CartLineEditorSheetModel::currentIndex() const
{
  if (!editor_ || !cart()) return -1;
  const auto& lines = cart()->cart().products;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].identity() == editor_->lineIdentity()) return int(i);
  return -1;
}

void CartLineEditorSheetModel::setNote(const QString& note)
{
  if (!editor_ || editor_->note() == note) return;
  editor_->setNote(note);
  emit changed();
}

void CartLineEditorSheetModel::lower()
{
  if (!canLower()) return;
  editor_->lower();
  emit changed();
}

void CartLineEditorSheetModel::raise()
{
  if (!editor_) return;
  editor_->raise();
  emit changed();
}

void CartLineEditorSheetModel::save()
{
  const int at = currentIndex();
  if (at >= 0) cart()->updateLine(at, editor_->note(), int(editor_->quantity()));
  emit closeRequested();
}

void CartLineEditorSheetModel::remove()
{
  // The holder tells the lines apart: a local line leaves with its undo, a
  // server line of a server order goes to the void (and leaves only when
  // the server agrees), any other server line leaves as a removal after
  // the kitchen.
  const int at = currentIndex();
  if (at >= 0) cart()->removeOrder(at);
  emit closeRequested();
}

// ---- notes ----

void CartNoteSheetModel::setLineIndex(int index)
{
  if (lineIndex_ == index) return;
  lineIndex_ = index;
  emit lineIndexChanged();
}

void CartNoteSheetModel::build(OrderDetailsCubit&)
{
  dialog_ = new NoteDialogModel(*editors(), std::nullopt, this);
  emit built();
}

// ---- customer ----

void CartAttachCustomerSheetModel::build(OrderDetailsCubit&)
{
  sheet_ = new AttachCustomerModel(*editors(), CustomerRepoImpl::instance(), this);
  emit built();
}

// ---- delivery ----

void CartDeliverySheetModel::setCurrencyCode(const QString& code)
{
  if (currency_ == code || code.isEmpty()) return;
  currency_ = code;
  emit currencyCodeChanged();
}

void CartDeliverySheetModel::build(OrderDetailsCubit&)
{
  form_ = new DeliveryAddressForm(*editors(), currency_, this);
  emit built();
}

void DeliveryCardModel::build(OrderDetailsCubit& cart)
{
  connect(&cart, &CubitBase::stateChanged, this, &DeliveryCardModel::refresh);
  refresh();
}

void DeliveryCardModel::refresh()
{
  if (!editors()) return;
  const DeliveryCardView next = deliveryCardView(editors()->deliveryDraft());
  if (next == view_) return;
  view_ = next;
  emit viewChanged();
}

}  // namespace vel

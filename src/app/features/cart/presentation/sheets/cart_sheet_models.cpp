/*
 * Connects the cart's line editor, note, customer and delivery views to the live cart. A shared
 * base calls build() once, when QML has completed the object and a cart is set, and each subclass
 * creates its model there or starts following the cart. The line editor works on its own copy of
 * the edit until save, while the delivery card refreshes on cart state changes.
 */
#include "features/cart/presentation/sheets/cart_sheet_models.h"

#include "core/i18n/app_i18n.h"

namespace vel {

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
  // The cart and the completion can arrive in either order; whichever is later builds. Marking it
  // built first keeps a handler that runs during build() from starting another.
  if (built_ || !complete_ || !cart_) return;
  built_ = true;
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
  // An index outside the cart leaves the editor empty: valid() stays false and the edit methods do
  // nothing.
  if (index_ < 0 || index_ >= int(lines.size())) return;
  const SelectOrderProductModel& line = lines[std::size_t(index_)];
  editor_.emplace(line);
  name_ = line.name;
  // Two labels A and B read "+ A · B"; a line without addons gets no plus sign.
  addons_ = line.addonLabels.isEmpty() ? QString()
                                       : QStringLiteral("+ ") + line.addonLabels.join(QStringLiteral(" · "));
  emit changed();
}

int CartLineEditorSheetModel::currentIndex() const
{
  if (!editor_ || !cart()) return -1;
  const auto& lines = cart()->cart().products;
  // Searches by identity because index_ dates from the build, and lines may have been added or
  // removed since.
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
  // A found index implies an editor, since currentIndex() gives -1 without one, so the dereference
  // needs no test of its own.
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

void CartNoteSheetModel::setPrefs(CacheHelper* prefs)
{
  if (prefs_ == prefs) return;
  prefs_ = prefs;
  emit prefsChanged();
}

void CartNoteSheetModel::build(OrderDetailsCubit& cart)
{
  dialog_ = new NoteDialogModel(prefs_, cart, std::nullopt, this);
  emit built();
}

// ---- customer ----

void CartAttachCustomerSheetModel::build(OrderDetailsCubit& cart)
{
  sheet_ = new AttachCustomerModel(cart.repos().prefs, cart, cart.repos().customers, this);
  emit built();
}

// ---- delivery ----

void CartDeliverySheetModel::setCurrencyCode(const QString& code)
{
  // An empty code is ignored, so the default stays in place while the view has none to give.
  // build() hands the code to the form once.
  if (currency_ == code || code.isEmpty()) return;
  currency_ = code;
  emit currencyCodeChanged();
}

void CartDeliverySheetModel::build(OrderDetailsCubit& cart)
{
  form_ = new DeliveryAddressForm(cart, currency_, this);
  emit built();
}

void DeliveryCardModel::build(OrderDetailsCubit& cart)
{
  connect(&cart, &CubitBase::stateChanged, this, &DeliveryCardModel::refresh);
  // The signal reports later changes; this first call fills the card from the draft the cart
  // already has.
  refresh();
}

void DeliveryCardModel::refresh()
{
  // The cart is held by a QPointer, which turns null when the cart is destroyed.
  if (!cart()) return;
  const DeliveryCardView next = deliveryCardView(cart()->deliveryDraft());
  // Many cart changes leave the delivery draft alone; comparing the views avoids needless QML
  // updates.
  if (next == view_) return;
  view_ = next;
  emit viewChanged();
}

}  // namespace vel

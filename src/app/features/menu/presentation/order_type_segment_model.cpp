#include "features/menu/presentation/order_type_segment_model.h"

#include <QCoroTask>

#include "core/vertical/vertical_gate.h"

namespace vel {

namespace {

// Nobody signed in (no store) has no retail type of its own: take-away.
QString orderTypeForMode(const CacheHelper* prefs, int mode)
{
  if (mode == 0) return QStringLiteral("table");
  if (mode == 2) return QStringLiteral("delivery");
  return prefs ? VerticalGate::retailOrderType(*prefs) : QStringLiteral("take_away");
}

// A mode the layout does not offer, which the segment pulls back to take-away.
bool orderTypeNeedsCorrection(OrderTypeSegmentModel::Layout layout, int mode, bool tableAllowed, bool deliveryShown)
{
  switch (layout) {
    case OrderTypeSegmentModel::Layout::retailAndDelivery: return mode == 0;
    case OrderTypeSegmentModel::Layout::fixedRetail: return mode != 1;
    case OrderTypeSegmentModel::Layout::standard: return (mode == 0 && !tableAllowed) || (mode == 2 && !deliveryShown);
  }
  return false;
}

}  // namespace

OrderTypeSegmentModel::OrderTypeSegmentModel(QObject* parent)
    : QObject(parent),
      chips_([](const OrderTypeChip& c) { return c.key; },
             {{"chipKey", [](const OrderTypeChip& c) { return QVariant(c.key); }},
              {"chipMode", [](const OrderTypeChip& c) { return QVariant(c.mode); }},
              {"labelKey", [](const OrderTypeChip& c) { return QVariant(c.labelKey); }},
              {"icon", [](const OrderTypeChip& c) { return QVariant(c.icon); }},
              {"selected", [](const OrderTypeChip& c) { return QVariant(c.selected); }},
              {"chipEnabled", [](const OrderTypeChip& c) { return QVariant(c.enabled); }}})
{
  rebuild();
}

OrderTypeSegmentModel::~OrderTypeSegmentModel()
{
  if (delivery_) delivery_->close();
}

void OrderTypeSegmentModel::setTillObject(QObject* object)
{
  auto* till = qobject_cast<OrderTypePorts*>(object);
  if (till == till_) return;
  disconnect(tillChanges_);
  if (delivery_) delivery_->close();
  delivery_.reset();
  till_ = till;
  if (till_) {
    tillChanges_ = connect(till_, &OrderTypePorts::changed, this, &OrderTypeSegmentModel::rebuild);
    // The segment's own delivery settings: the settings at hand first, then
    // the back end's.
    delivery_ = std::make_unique<DeliverySettingsCubit>(till_->deliveryRepository(), till_->capabilities());
    connect(delivery_.get(), &CubitBase::stateChanged, this, &OrderTypeSegmentModel::rebuild);
    delivery_->load();
  }
  emit tillChanged();
  rebuild();
}

int OrderTypeSegmentModel::totalShares() const
{
  int shares = 0;
  for (const auto& chip : chips_.rows()) shares += chip.selected ? 3 : 1;
  return shares;
}

void OrderTypeSegmentModel::rebuild()
{
  mode_ = till_ ? till_->orderMode() : 1;
  const bool tableOrder = till_ && till_->tableOrderActive();
  const bool fallback = till_ && till_->storeDeliveryModule();
  deliveryShown_ = delivery_ ? delivery_->deliveryVisible(fallback)
                             : DeliverySettingsState{}.deliveryVisible(fallback, nullptr);
  // Without a store, as for nobody signed in: every module on and no order
  // types of the store's own.
  const CacheHelper* prefs = till_ ? till_->prefs() : nullptr;
  tableAllowed_ = !prefs || VerticalGate::allowedOrderTypes(*prefs).contains(QStringLiteral("table"));

  std::vector<OrderTypeChip> rows;
  const auto chip = [this](const char* key, int mode, const char* label, const char* icon, bool enabled) {
    return OrderTypeChip{QString::fromLatin1(key), mode, QString::fromLatin1(label), QString::fromLatin1(icon),
                         mode_ == mode, enabled};
  };
  if (prefs && VerticalGate::hasRetailAndDelivery(*prefs) && deliveryShown_) {
    layout_ = Layout::retailAndDelivery;
    rows.push_back(chip("order-type-retail", 1, "Retail sale", "storefront", true));
    rows.push_back(chip("order-type-delivery", 2, "Delivery Menu", "delivery", true));
  } else if (prefs && VerticalGate::hasFixedRetailOrderType(*prefs)) {
    layout_ = Layout::fixedRetail;
  } else {
    layout_ = Layout::standard;
    if (tableAllowed_) rows.push_back(chip("order-type-dine-in", 0, "Dine In", "restaurant", !tableOrder));
    rows.push_back(chip("order-type-take-away", 1, "Take Away", "shopping_bag", true));
    if (deliveryShown_) rows.push_back(chip("order-type-delivery", 2, "Delivery Menu", "delivery", true));
  }
  chips_.replace(std::move(rows));
  emit built();

  if (orderTypeNeedsCorrection(layout_, mode_, tableAllowed_, deliveryShown_) && till_ && !correctionQueued_) {
    // After the frame, and only while this segment is on screen: the queued
    // call goes with the model.
    correctionQueued_ = true;
    QMetaObject::invokeMethod(this, &OrderTypeSegmentModel::correctAfterFrame, Qt::QueuedConnection);
  }
}

void OrderTypeSegmentModel::correctAfterFrame()
{
  correctionQueued_ = false;
  if (!till_) return;
  // Judged again on what holds now: the till may have moved meanwhile.
  if (orderTypeNeedsCorrection(layout_, till_->orderMode(), tableAllowed_, deliveryShown_)) selectMode(1);
}

void OrderTypeSegmentModel::tap(const QString& chipKey)
{
  for (const auto& chip : chips_.rows())
    if (chip.key == chipKey) {
      if (chip.enabled) selectMode(chip.mode);
      return;
    }
}

void OrderTypeSegmentModel::selectMode(int mode)
{
  if (!till_ || mode < 0 || mode > 2 || till_->placingOrder()) return;
  // Keep a guard: a step's announcement may rebuild this model or end it.
  const QPointer<OrderTypePorts> till = till_;
  const int current = till->orderMode();
  if (mode == current) return;
  const bool throughDelivery = mode == 2 || current == 2;
  const QString type = orderTypeForMode(till->prefs(), mode);
  till->setOrderMode(mode);
  till->setOrderType(type);
  if (!till) return;
  if (throughDelivery) till->emptyCart();
  if (mode != 0) till->leaveTable();
  till->setCartOrderType(type);
  till->clearDeliveryDropoff();
  if (!till) return;
  // A delivery is placed unpaid, the driver collects the cash.
  if (mode == 2) till->setCashOnDelivery();
  till->showCashPayPage();
  till->reloadProducts(mode == 2 ? 1 : mode);
}

}  // namespace vel

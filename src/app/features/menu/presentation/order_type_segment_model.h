#pragma once
// The order-type segment of the cart header: which order types the store
// offers (dine in, take away or retail sale, delivery), which one the sale
// is rung up for, and the switch between them. What it reads and changes in
// the till goes through OrderTypePorts, the composition root's; each segment
// on screen keeps a delivery settings holder of its own, loaded at once.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/state/list_model.h"
#include "features/delivery/data/delivery_sources.h"
#include "features/delivery/presentation/delivery_settings_cubit.h"

namespace vel {

class CacheHelper;
class StoreCapabilities;

// The till as the segment sees it. Modes: 0 dine in ("table"), 1 take away or
// retail sale, 2 delivery. The base answers for a till without a sale going
// on (take away, no table order, no delivery) and changes nothing.
class OrderTypePorts : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual int orderMode() const { return 1; }
  // A table order is open in the cart.
  virtual bool tableOrderActive() const { return false; }
  // An order is being placed: the sale's type cannot change under it.
  virtual bool placingOrder() const { return false; }
  // The store data's "delivery_module_enabled"; false while it is not loaded.
  virtual bool storeDeliveryModule() const { return false; }
  virtual std::shared_ptr<DeliveryRepository> deliveryRepository() const { return nullptr; }
  // The store capabilities the delivery chip follows (none: as they start).
  virtual StoreCapabilities* capabilities() const { return nullptr; }
  // The preference store of the signed-in user, whose store's order types
  // and modules lay the chips out (none: as for nobody signed in).
  virtual CacheHelper* prefs() const { return nullptr; }

  // The main state's mode and order type.
  virtual void setOrderMode(int mode) { (void)mode; }
  virtual void setOrderType(const QString& type) { (void)type; }
  // Lines, coupon, manual discount and offers go.
  virtual void emptyCart() {}
  // The cart draft's table code, the cart's table and its name go.
  virtual void leaveTable() {}
  virtual void setCartOrderType(const QString& type) { (void)type; }
  // Clears the delivery drop-off and announces it.
  virtual void clearDeliveryDropoff() {}
  // Placed unpaid: method "cash", payment status "pending", cash on delivery.
  virtual void setCashOnDelivery() {}
  // The pay screen's cash page.
  virtual void showCashPayPage() {}
  // The menu's products with an empty search for the mode.
  virtual void reloadProducts(int mode) { (void)mode; }

 signals:
  // Something the segment reads changed (the main state, the table order,
  // the store data or profile).
  void changed();
};

struct OrderTypeChip {
  QString key;  // the chip's objectName
  int mode = 1;
  QString labelKey;
  QString icon;
  bool selected = false;
  bool enabled = true;
  bool operator==(const OrderTypeChip&) const = default;
};

class OrderTypeSegmentModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* till READ tillObject WRITE setTillObject NOTIFY tillChanged)
  Q_PROPERTY(bool hasTill READ hasTill NOTIFY tillChanged)
  // The fixed "Retail sale" line instead of chips.
  Q_PROPERTY(bool fixedRetail READ fixedRetail NOTIFY built)
  Q_PROPERTY(vel::RowListModel* chips READ chips CONSTANT)
  // The chips' width shares: three for the selected one, one for each other.
  Q_PROPERTY(int totalShares READ totalShares NOTIFY built)
  Q_PROPERTY(int mode READ mode NOTIFY built)
  Q_PROPERTY(bool deliveryShown READ deliveryShown NOTIFY built)

 public:
  enum class Layout { retailAndDelivery, fixedRetail, standard };

  explicit OrderTypeSegmentModel(QObject* parent = nullptr);
  ~OrderTypeSegmentModel() override;

  QObject* tillObject() const { return till_.data(); }
  void setTillObject(QObject* till);
  void setTill(OrderTypePorts* till) { setTillObject(till); }
  bool hasTill() const { return till_ != nullptr; }
  bool fixedRetail() const { return layout_ == Layout::fixedRetail; }
  Layout layout() const { return layout_; }
  RowListModel* chips() { return &chips_; }
  const std::vector<OrderTypeChip>& chipRows() const { return chips_.rows(); }
  int totalShares() const;
  int mode() const { return mode_; }
  bool deliveryShown() const { return deliveryShown_; }
  DeliverySettingsCubit* deliverySettings() const { return delivery_.get(); }

  // A tap on a chip; a disabled or unknown chip does nothing.
  Q_INVOKABLE void tap(const QString& chipKey);
  // Switches the sale to mode 0, 1 or 2; nothing when it is the current one.
  Q_INVOKABLE void selectMode(int mode);
  // Reads the till again and lays the chips out; a mode the store no longer
  // offers is corrected once the current frame is done.
  Q_INVOKABLE void rebuild();

 signals:
  void tillChanged();
  void built();

 private:
  void correctAfterFrame();

  QPointer<OrderTypePorts> till_;
  QMetaObject::Connection tillChanges_;
  std::unique_ptr<DeliverySettingsCubit> delivery_;
  ListModel<OrderTypeChip> chips_;
  Layout layout_ = Layout::standard;
  int mode_ = 1;
  bool deliveryShown_ = false;
  bool tableAllowed_ = true;
  bool correctionQueued_ = false;
};

}  // namespace vel

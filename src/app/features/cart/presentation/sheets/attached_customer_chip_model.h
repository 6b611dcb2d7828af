/*
 * Declares the chip's view as a plain value, the function that computes it, and the QML type that
 * publishes it. The model holds one current view, and the display properties read from it and
 * share a single change signal. Setting the cart and finishing the QML creation may come in either
 * order, as the sources are connected once both have happened.
 */
#pragma once
// What the cart's customer chip shows: the attached customer's name and
// points balance, the pinned note and the points the order will earn. The
// balance and the points to earn come from the applied offers answer when it
// carries points, else the balance from the customer's own record.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include "features/cart/presentation/order_details_cubit.h"
#include "features/offers/presentation/cart_pricing.h"

namespace vel {

// The defaults describe a hidden chip. Equality covers all fields, and refresh relies on it to
// stay quiet when nothing changed, so a new displayed field belongs in here.
struct AttachedCustomerChipView {
  bool shown = false;
  QString name;
  QString balance;
  QString pinnedNote;
  qint64 willEarn = 0;
  QString initials, color, textColor;
  bool operator==(const AttachedCustomerChipView&) const = default;
};

// Depends on its arguments alone, so it can be called without a cart or a model.
AttachedCustomerChipView attachedCustomerChipView(const std::optional<Customer>& customer,
                                                  const std::optional<QString>& pinnedNote,
                                                  const std::optional<OfferEvaluation>& evaluation);

class AttachedCustomerChipModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(vel::OrderDetailsCubit* cart READ cart WRITE setCart NOTIFY cartChanged)
  Q_PROPERTY(bool shown READ shown NOTIFY viewChanged)
  Q_PROPERTY(QString name READ name NOTIFY viewChanged)
  Q_PROPERTY(QString balance READ balance NOTIFY viewChanged)
  Q_PROPERTY(QString pinnedNote READ pinnedNote NOTIFY viewChanged)
  Q_PROPERTY(int willEarn READ willEarn NOTIFY viewChanged)
  Q_PROPERTY(QString initials READ initials NOTIFY viewChanged)
  Q_PROPERTY(QString avatarColor READ avatarColor NOTIFY viewChanged)
  Q_PROPERTY(QString avatarTextColor READ avatarTextColor NOTIFY viewChanged)

 public:
  explicit AttachedCustomerChipModel(QObject* parent = nullptr) : QObject(parent) {}

  OrderDetailsCubit* cart() const { return cart_; }
  void setCart(OrderDetailsCubit* cart);
  // Nothing to prepare at the start of creation; the work waits for componentComplete.
  void classBegin() override {}
  void componentComplete() override;

  bool shown() const { return view_.shown; }
  QString name() const { return view_.name; }
  QString balance() const { return view_.balance; }
  QString pinnedNote() const { return view_.pinnedNote; }
  // Narrowed from 64 bits to match the int property.
  int willEarn() const { return int(view_.willEarn); }
  QString initials() const { return view_.initials; }
  QString avatarColor() const { return view_.color; }
  QString avatarTextColor() const { return view_.textColor; }

  // Changes the cart, not the view; the view is replaced by refresh alone.
  Q_INVOKABLE void remove();

 signals:
  void cartChanged();
  void viewChanged();

 private:
  // Does nothing until creation is complete, and ends with a refresh so that the view matches the
  // cart just linked.
  void connectSources();
  void refresh();

  // The model does not own the cart. This pointer turns null when the cart is destroyed, which the
  // null checks before each use rely on.
  QPointer<OrderDetailsCubit> cart_;
  // Kept so that exactly these two connections can be cut when the cart is replaced.
  QMetaObject::Connection cartLink_, pricingLink_;
  bool complete_ = false;
  AttachedCustomerChipView view_;
};

}  // namespace vel

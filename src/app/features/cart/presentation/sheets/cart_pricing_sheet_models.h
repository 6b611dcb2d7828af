#pragma once
#include <QtCore/QRegularExpression>

#include "features/offers/domain/pricing_rules.h"
#include "features/sale/discount_policy.h"
// The glue of the cart's pricing sheets: the voucher and coupon dialogs,
// the manual discount sheet and the line price sheet. Each works on the
// live cart holder (`cart`) and the pricing it owns, and keeps only the
// sheet's own view state: what was typed and chosen, the discount policy
// fetched when the sheet opened, busy and the error under the sheet. The
// checks, the approval and the operation itself are the pricing's.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/network/net_status.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/offers/presentation/cart_pricing.h"
#include "features/offers/presentation/coupon_cubit.h"
#include "features/offers/presentation/voucher_dialog_model.h"

namespace vel {

class CartPricingSheetGlue : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(vel::OrderDetailsCubit* cart READ cart WRITE setCart NOTIFY cartChanged)
  // The reachability monitor's flag: the coupon check needs the back end.
  // Without a monitor (net) it counts as online.
  Q_PROPERTY(vel::NetStatus* net READ net WRITE setNet NOTIFY netChanged)
  Q_PROPERTY(bool online READ online NOTIFY onlineChanged)

 public:
  explicit CartPricingSheetGlue(QObject* parent = nullptr) : QObject(parent) {}
  ~CartPricingSheetGlue() override { *alive_ = false; }

  OrderDetailsCubit* cart() const { return cart_; }
  void setCart(OrderDetailsCubit* cart);
  // The holder's own pricing.
  CartPricing* pricing() const { return cart_ ? &cart_->pricing() : nullptr; }
  void classBegin() override {}
  void componentComplete() override;
  bool online() const { return online_; }
  NetStatus* net() const { return net_; }
  void setNet(NetStatus* net);

 signals:
  void cartChanged();
  void netChanged();
  void onlineChanged();
  void closeRequested();

 protected:
  virtual void build() = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 private:
  void tryBuild();
  QPointer<OrderDetailsCubit> cart_;
  QPointer<NetStatus> net_;
  QMetaObject::Connection netSub_;
  bool complete_ = false, built_ = false;
  bool online_ = true;
};

// The voucher dialog's holder, made for the cart's pricing.
class CartVoucherSheetModel : public CartPricingSheetGlue {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* dialog READ dialog NOTIFY built)

 public:
  explicit CartVoucherSheetModel(QObject* parent = nullptr) : CartPricingSheetGlue(parent) {}
  QObject* dialog() const { return dialog_; }

 signals:
  void built();

 protected:
  void build() override;

 private:
  VoucherDialogModel* dialog_ = nullptr;
};

// The coupon dialog: the attached customer's eligible coupons as chips, the
// typed code, and the validation against the cart's subtotal; a valid
// coupon goes on the cart and the dialog closes.
class CartCouponSheetModel : public CartPricingSheetGlue {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* coupon READ coupon NOTIFY built)
  Q_PROPERTY(bool hasCustomer READ hasCustomer NOTIFY built)
  Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
  Q_PROPERTY(QString error READ error NOTIFY errorChanged)

 public:
  explicit CartCouponSheetModel(QObject* parent = nullptr) : CartPricingSheetGlue(parent) {}
  QObject* coupon() const { return coupon_; }
  CouponCubit* couponCubit() const { return coupon_; }
  bool hasCustomer() const { return !customerId().isEmpty(); }
  bool checking() const { return checking_; }
  QString error() const { return error_; }

  // Validates the typed code; a blank code does nothing.
  Q_INVOKABLE void apply();
  // A chip: its code is typed and validated.
  Q_INVOKABLE void pick(int row);

 signals:
  void built();
  void checkingChanged();
  void errorChanged();
  // The coupon is on the cart: close and say "Coupon applied successfully".
  void applied();

 protected:
  void build() override;

 private:
  QString customerId() const;
  void onCouponState();

  CouponCubit* coupon_ = nullptr;
  bool checking_ = false;
  QString error_;
};

// What the manual discount and line price sheets show of the policy.
class CartDiscountPolicyView {
 public:
  enum class Status { loading, needsOnline, overLimit, withinLimit, none };
  static QString statusName(Status status);
};

// The manual cart discount sheet.
class CartManualDiscountSheetModel : public CartPricingSheetGlue {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY viewChanged)
  Q_PROPERTY(QString value READ value WRITE setValue NOTIFY viewChanged)
  // What the value field lets through (PricingRules::typedAmountPattern).
  Q_PROPERTY(QRegularExpression typedPattern READ typedPattern CONSTANT)
  Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY viewChanged)
  Q_PROPERTY(QString otherReason READ otherReason WRITE setOtherReason NOTIFY viewChanged)
  Q_PROPERTY(QString previewText READ previewText NOTIFY viewChanged)
  Q_PROPERTY(QString status READ status NOTIFY viewChanged)
  Q_PROPERTY(QString statusText READ statusText NOTIFY viewChanged)
  Q_PROPERTY(bool overLimit READ overLimit NOTIFY viewChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY viewChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY viewChanged)
  Q_PROPERTY(bool hasDiscount READ hasDiscount NOTIFY viewChanged)
  Q_PROPERTY(QString error READ error NOTIFY viewChanged)

 public:
  static QRegularExpression typedPattern() { return PricingRules::typedAmountPattern(); }
  explicit CartManualDiscountSheetModel(QObject* parent = nullptr) : CartPricingSheetGlue(parent) {}

  QString mode() const { return mode_; }
  void setMode(const QString& mode);
  QString value() const { return value_; }
  void setValue(const QString& value);
  QString reason() const { return reason_; }
  void setReason(const QString& reason);
  QString otherReason() const { return other_; }
  void setOtherReason(const QString& text);
  QString previewText() const;
  QString status() const;
  QString statusText() const;
  bool overLimit() const;
  bool loading() const { return loading_; }
  bool busy() const { return busy_; }
  bool hasDiscount() const;
  QString error() const { return error_; }

  // Whole numbers without decimals, others with exactly two.
  static QString valueText(const Decimal& value);

  Q_INVOKABLE void apply();
  // Removes the cart's discount (when it has one) and closes.
  Q_INVOKABLE void removeOrCancel();

 signals:
  void viewChanged();

 protected:
  void build() override;

 private:
  Decimal input() const;
  Decimal amount() const;
  Decimal pct() const;
  std::optional<QString> reasonText() const;
  QCoro::Task<void> loadPolicy();
  QCoro::Task<void> runApply(QString mode, QString value, std::optional<QString> reason);

  QString mode_ = QStringLiteral("percent");
  QString value_, reason_, other_;
  std::optional<DiscountPolicy> policy_;
  bool loading_ = true, busy_ = false;
  QString error_;
};

// The line price sheet of one line.
class CartLinePriceSheetModel : public CartPricingSheetGlue {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int index READ index WRITE setIndex NOTIFY viewChanged)
  Q_PROPERTY(QString title READ title NOTIFY viewChanged)
  Q_PROPERTY(QString catalogText READ catalogText NOTIFY viewChanged)
  Q_PROPERTY(QString price READ price WRITE setPrice NOTIFY viewChanged)
  Q_PROPERTY(QRegularExpression typedPattern READ typedPattern CONSTANT)
  Q_PROPERTY(QString cutText READ cutText NOTIFY viewChanged)
  Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY viewChanged)
  Q_PROPERTY(QString otherReason READ otherReason WRITE setOtherReason NOTIFY viewChanged)
  Q_PROPERTY(QString status READ status NOTIFY viewChanged)
  Q_PROPERTY(QString statusText READ statusText NOTIFY viewChanged)
  Q_PROPERTY(bool overLimit READ overLimit NOTIFY viewChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY viewChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY viewChanged)
  Q_PROPERTY(bool hasOverride READ hasOverride NOTIFY viewChanged)
  Q_PROPERTY(QString error READ error NOTIFY viewChanged)

 public:
  static QRegularExpression typedPattern() { return PricingRules::typedAmountPattern(); }
  explicit CartLinePriceSheetModel(QObject* parent = nullptr) : CartPricingSheetGlue(parent) {}

  int index() const { return index_; }
  void setIndex(int index);
  QString title() const { return title_; }
  QString catalogText() const;
  QString price() const { return price_; }
  void setPrice(const QString& price);
  QString cutText() const;
  QString reason() const { return reason_; }
  void setReason(const QString& reason);
  QString otherReason() const { return other_; }
  void setOtherReason(const QString& text);
  QString status() const;
  QString statusText() const;
  bool overLimit() const;
  bool loading() const { return loading_; }
  bool busy() const { return busy_; }
  bool hasOverride() const { return hasOverride_; }
  QString error() const { return error_; }

  Q_INVOKABLE void save();
  // Puts the catalog price back (when overridden) and closes.
  Q_INVOKABLE void restoreOrCancel();

 signals:
  void viewChanged();

 protected:
  void build() override;

 private:
  int currentIndex() const;
  std::optional<Decimal> typed() const;
  Decimal cutPct() const;
  std::optional<QString> reasonText() const;
  QCoro::Task<void> loadPolicy();
  QCoro::Task<void> runSave(int index, QString price, std::optional<QString> reason);

  int index_ = -1;
  quint64 identity_ = 0;
  QString title_;
  Decimal catalog_;
  QString price_, reason_, other_;
  bool hasOverride_ = false;
  std::optional<DiscountPolicy> policy_;
  bool loading_ = true, busy_ = false;
  QString error_;
};

}  // namespace vel

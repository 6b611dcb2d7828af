/*
 * Holds what a retail tender needs between the QML screen and the PayScreenModel it points at: the
 * chosen tab, the redeem and pay-later switches, and the rows for quick amounts and customers. QML
 * reads through properties and acts through the invokable methods. Most properties share the one
 * changed signal, so a single emit makes QML read them all again; screen and scanner go by
 * screenChanged instead. The work that waits, charging and checking a scanned code, runs in static
 * coroutines that hold the model weakly.
 */
#pragma once
// The retail quick-sale screen (RetailPaymentScreen.qml), which the pay
// screen shows alone in a retail store: the total, the method tabs (cash,
// card, a customer's points or pay later, InstaPay), the cash received
// with quick amounts, and Charge. A placed sale goes on to the root's
// receipt choice (RetailReceiptFlow), which outlives this screen. The
// screen makes one for its life, with a customer lookup of its own.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/state/list_model.h"
#include "features/checkout/data/customer_qr_repo.h"
#include "features/checkout/domain/pay_customers.h"
#include "features/checkout/domain/retail_sale.h"
#include "features/checkout/presentation/customer_qr_scanner.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class PayScreenModel;

// Equality covers both fields, so two rows with the same amount under different labels count as
// different.
struct RetailAmountRow {
  QString label;
  QString amount;  // with 2 decimals
  bool operator==(const RetailAmountRow&) const = default;
};

struct RetailCustomerRow {
  QString key;
  QString name;
  QString phone;
  bool operator==(const RetailCustomerRow&) const = default;
};

class RetailPaymentModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::PayScreenModel* screen READ screen WRITE setScreen NOTIFY screenChanged)
  Q_PROPERTY(vel::RowListModel* quickAmounts READ quickAmounts CONSTANT)
  Q_PROPERTY(vel::RowListModel* customers READ customers CONSTANT)
  Q_PROPERTY(vel::CustomerQrScanner* scanner READ scanner NOTIFY screenChanged)
  Q_PROPERTY(QString tab READ tab NOTIFY changed)
  Q_PROPERTY(bool counterSale READ counterSale NOTIFY changed)
  Q_PROPERTY(bool redeemPoints READ redeemPoints NOTIFY changed)
  Q_PROPERTY(bool payLater READ payLater NOTIFY changed)
  Q_PROPERTY(bool qrBusy READ qrBusy NOTIFY changed)
  Q_PROPERTY(bool online READ online NOTIFY changed)
  Q_PROPERTY(bool instapayAvailable READ instapayAvailable NOTIFY changed)
  Q_PROPERTY(QString instapayLabel READ instapayLabel NOTIFY changed)
  Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
  Q_PROPERTY(QString chargeLabel READ chargeLabel NOTIFY changed)
  Q_PROPERTY(bool canCharge READ canCharge NOTIFY changed)
  Q_PROPERTY(QString paidText READ paidText NOTIFY changed)
  Q_PROPERTY(QString changeText READ changeText NOTIFY changed)
  Q_PROPERTY(bool remainingShown READ remainingShown NOTIFY changed)
  Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
  Q_PROPERTY(bool cartHasCustomer READ cartHasCustomer NOTIFY changed)
  Q_PROPERTY(bool customerPicked READ customerPicked NOTIFY changed)
  Q_PROPERTY(QString customerName READ customerName NOTIFY changed)
  Q_PROPERTY(QString pointsText READ pointsText NOTIFY changed)
  Q_PROPERTY(bool listShown READ listShown NOTIFY changed)

 public:
  explicit RetailPaymentModel(QObject* parent = nullptr);
  ~RetailPaymentModel() override;

  // Gives null once the pay screen is destroyed, because the QPointer behind it clears itself.
  PayScreenModel* screen() const { return screen_; }
  void setScreen(PayScreenModel* screen);
  // The address of a member, the same for the model's whole life, which is why the property can be
  // CONSTANT. New rows reach QML through the list model's own signals.
  RowListModel* quickAmounts() { return &amounts_; }
  RowListModel* customers() { return &customers_; }
  // Null at first; a binding to it is read again on screenChanged, not on changed.
  CustomerQrScanner* scanner() const { return scanner_; }
  PayCustomerLookup* lookup() const { return lookup_; }

  // The tab as text for QML, worked out from tab_ on each read; C++ callers take the enum from
  // tabValue().
  QString tab() const { return retailTabName(tab_); }
  RetailTenderTab tabValue() const { return tab_; }
  bool counterSale() const { return counterSale_; }
  bool redeemPoints() const { return redeem_; }
  bool payLater() const { return payLater_; }
  bool qrBusy() const { return qrBusy_; }
  bool online() const;
  bool instapayAvailable() const;
  QString instapayLabel() const;
  QString totalText() const;
  QString chargeLabel() const;
  bool canCharge() const;
  QString paidText() const;
  QString changeText() const;
  bool remainingShown() const;
  QString remainingText() const;
  bool cartHasCustomer() const;
  bool customerPicked() const;
  QString customerName() const;
  QString pointsText() const;
  bool listShown() const;

  // "cash", "card", "qr", "instapay"; refused while not offered.
  Q_INVOKABLE void selectTab(const QString& name);
  Q_INVOKABLE void typePaid(const QString& text);
  // The amount comes in as text, the same form RetailAmountRow carries it in.
  Q_INVOKABLE void quickAmount(const QString& amount);
  Q_INVOKABLE void exactAmount();
  Q_INVOKABLE void search(const QString& text);
  Q_INVOKABLE void pick(int row);
  Q_INVOKABLE void setRedeemPoints(bool on);
  Q_INVOKABLE void setPayLater(bool on);
  Q_INVOKABLE void scanCustomerQr();
  // Returns nothing, so QML can call it; chargeNow() gives C++ callers a task they can await.
  Q_INVOKABLE void charge();
  QCoro::Task<void> chargeNow();
  // What a verified code does (the scan's second half; tests).
  void applyQrResult(const CustomerQrResult& result);

 signals:
  void screenChanged();
  void changed();

 private:
  // Static, with the guard passed by value, so the coroutine's frame holds no this. The model may
  // be destroyed during a wait, so self has to be tested again after each co_await.
  static QCoro::Task<void> runCharge(QPointer<RetailPaymentModel> self);
  // The code is taken by value too: a reference could dangle after the first suspension.
  static QCoro::Task<void> verifyScanned(QPointer<RetailPaymentModel> self, QString code);
  RetailChargeState chargeState() const;
  void applyTabMethod();
  void prefillExactCash();
  void follow();
  void rebuildCustomers();
  QString money(const Decimal& amount) const;

  // Not owned.
  QPointer<PayScreenModel> screen_;
  PayCustomerLookup* lookup_ = nullptr;
  CustomerQrScanner* scanner_ = nullptr;
  ListModel<RetailAmountRow> amounts_;
  ListModel<RetailCustomerRow> customers_;
  RetailTenderTab tab_ = RetailTenderTab::cash;
  bool redeem_ = false;
  bool payLater_ = false;
  bool qrBusy_ = false;
  bool counterSale_ = false;
  bool wasOnline_ = true;
  // Handles of the connections made, so they can be cut while both ends are still alive; otherwise
  // a connection lasts until one end is destroyed.
  QList<QMetaObject::Connection> follows_;
};

}  // namespace vel

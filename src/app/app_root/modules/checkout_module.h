#pragma once
// Taking payment at the till: the back-end calls, the one payment
// completion with its claims, the factory a pay screen opens a split
// payment with (QML: Checkout), the paid success view over the whole
// window (QML: PaidSuccess), the split tender sheet (QML: SplitTender), the
// QR payment's wait (QML: QrWait) and the customer display's QR, the store's
// InstaPay details, where the pay screen was opened from, the pay screen
// itself (QML: PayScreen), which the cart's pay action opens in the main
// pane, the sale completion it hands its placements to, what follows a
// retail quick sale, and the after-payment clean-up of the main state.
#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/modules/card_terminal_module.h"
#include "app_root/modules/customer_display_module.h"
#include "app_root/modules/checkout_pay_screen.h"
#include "app_root/modules/home_module.h"
#include "app_root/modules/printing_module.h"
#include "app_root/modules/tables_module.h"
#include "app_root/till_core.h"
#include "features/checkout/presentation/checkout_factory.h"
#include "features/checkout/presentation/paid_success_view.h"
#include "features/checkout/presentation/pay_screen_model.h"
#include "features/checkout/presentation/qr_wait_dialog.h"
#include "features/checkout/presentation/split_tender_sheet.h"

namespace vel {

class CheckoutRemoteDs;
class InstapayRepo;
class OrderCompletionResetListener;
class PaySaleCompletion;
class PaymentCompletion;
class PaymentOrigin;
class RetailReceiptFlow;

class CheckoutModule final : public TillModule {
 public:
  CheckoutModule(TillCore& core, HomeModule& home, PrintingModule& printing, CardTerminalModule& cards,
                 TablesModule& tables, CustomerDisplayModule& display);
  ~CheckoutModule() override;

  void everyModuleMade() override;
  void listSeams(RootSeams& out) const override;

  std::shared_ptr<CheckoutRemoteDs> checkoutRemote() const { return checkoutRemote_; }
  PaymentCompletion& paymentCompletion() { return *completion_; }
  CheckoutFactory& checkout() { return *checkout_; }
  PaidSuccessShower& paidSuccess() { return *paidSuccess_; }
  SplitTenderOpener& splitTender() { return *splitTender_; }
  PaidSuccessHost& paidSuccessHost() { return *paidSuccess_; }
  SplitTenderSheet& splitTenderSheet() { return *splitTender_; }
  PayScreenModel& payScreen() { return *payScreen_; }
  InstapayRepo& instapay() { return *instapay_; }
  PaySaleCompletion& paySaleCompletion() { return *paySale_; }
  QrWaitHost& qrWait() { return *qrWait_; }
  CustomerDisplayPublisher& customerDisplay() { return *customerDisplay_; }
  RetailReceiptFlow& retailReceipts() { return *retailReceipts_; }
  // Where the pay screen was opened from (the cart's pay action fills it).
  PaymentOrigin& paymentOrigin() { return *paymentOrigin_; }

 private:
  TillCore& core_;
  std::shared_ptr<PaymentOrigin> paymentOrigin_;
  CheckoutTill till_;
  std::shared_ptr<CheckoutRemoteDs> checkoutRemote_;
  std::shared_ptr<PaymentCompletion> completion_;
  std::unique_ptr<CheckoutFactory> checkout_;
  std::unique_ptr<PaidSuccessHost> paidSuccess_;
  std::unique_ptr<InstapayRepo> instapay_;
  std::unique_ptr<SplitTenderSheet> splitTender_;
  std::shared_ptr<CustomerDisplayPublisher> customerDisplay_;
  std::unique_ptr<QrWaitHost> qrWait_;
  std::unique_ptr<PaySaleCompletion> paySale_;
  std::unique_ptr<RetailReceiptFlow> retailReceipts_;
  std::unique_ptr<PayScreenModel> payScreen_;
  // Expires with the module: what its completion still runs stops then.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::shared_ptr<OrderCompletionResetListener> completionReset_;
  QList<QMetaObject::Connection> follows_;
};

// The pay screen the main pane shows.
struct PayScreenForeign {
  Q_GADGET
  QML_FOREIGN(vel::PayScreenModel)
  QML_NAMED_ELEMENT(PayScreen)
  QML_SINGLETON
 public:
  static PayScreenModel* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<PayScreenModel>(engine); }
};
// The factory the pay screens open a split payment with.
struct CheckoutForeign {
  Q_GADGET
  QML_FOREIGN(vel::CheckoutFactory)
  QML_NAMED_ELEMENT(Checkout)
  QML_SINGLETON
 public:
  static CheckoutFactory* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<CheckoutFactory>(engine); }
};
// The paid success view, the split tender sheet and the QR wait the app
// shell shows over every page.
struct PaidSuccessForeign {
  Q_GADGET
  QML_FOREIGN(vel::PaidSuccessHost)
  QML_NAMED_ELEMENT(PaidSuccess)
  QML_SINGLETON
 public:
  static PaidSuccessHost* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<PaidSuccessHost>(engine); }
};
struct SplitTenderForeign {
  Q_GADGET
  QML_FOREIGN(vel::SplitTenderSheet)
  QML_NAMED_ELEMENT(SplitTender)
  QML_SINGLETON
 public:
  static SplitTenderSheet* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<SplitTenderSheet>(engine); }
};
struct QrWaitForeign {
  Q_GADGET
  QML_FOREIGN(vel::QrWaitHost)
  QML_NAMED_ELEMENT(QrWait)
  QML_SINGLETON
 public:
  static QrWaitHost* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<QrWaitHost>(engine); }
};

}  // namespace vel

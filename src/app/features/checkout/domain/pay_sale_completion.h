#pragma once
// What runs once after the pay screen placed a sale: the claim of the
// order, the return to the pane the payment began on, the cash drawer, the
// automatic receipt, the table freed and the paid success view with its
// actions (reprint, preview, WhatsApp, kitchen ticket, close table); and a
// split payment's continuation once its first step placed the order unpaid.
// The composition root makes the one controller for the process and hands
// it the pay screen's placements; it never lives in a page.
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>
#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "features/checkout/domain/paid_success.h"
#include "features/checkout/domain/qr_wait.h"
#include "features/checkout/domain/split_tender.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class PaymentCompletion;

// What the till keeps of a placement so its ports can print it again; the
// completion only passes it on.
class PaySalePlaced {
 public:
  virtual ~PaySalePlaced() = default;
};

struct PaySaleLine {
  QString quantity;
  QString name;
  Decimal lineTotal;
  bool operator==(const PaySaleLine&) const = default;
};

// A placement as the completion reads it.
struct PaySaleReport {
  QString orderId;  // trimmed; blank offline
  QString orderNo;  // the display number; may be blank
  std::optional<Decimal> total;
  QString method;         // the draft's pay method code
  QString paymentStatus;  // the draft's
  QString orderType;
  QString tableCode;
  // Who the sale was for as the pay screen named it when it was confirmed
  // (a table, "Take Away", ...): the success view's title.
  QString target;
  bool heldForApproval = false;
  // The place-order answer's "qr_url".
  std::optional<QString> qrUrl;
  std::optional<Decimal> paid;
  std::optional<Decimal> change;
  bool splitPayment = false;
  bool savedOffline = false;
  std::vector<PaySaleLine> lines;
  std::shared_ptr<const PaySalePlaced> placed;
};

enum class PayNotice { info, success, warning, error };

// The till's side of a completion, implemented by the composition root.
class PaySalePorts {
 public:
  virtual ~PaySalePorts() = default;
  virtual QString currencyCode() = 0;
  virtual int currencyDecimals() = 0;
  virtual bool englishUi() = 0;
  virtual bool arabicUi() = 0;
  virtual QString text(const QString& key) = 0;
  virtual void notice(PayNotice kind, const QString& text) = 0;
  // PaymentOrigin's return, else the menu.
  virtual void returnToOrigin() = 0;
  // When the store's drawer setting allows it.
  virtual void kickDrawer() = 0;
  virtual QCoro::Task<bool> autoPrints() = 0;
  virtual QCoro::Task<bool> printerConfigured() = 0;
  // In the background; each reports its own outcome.
  virtual void printReceipt(const PaySaleReport& sale, QString methodLabel, bool reprint) = 0;
  virtual void previewReceipt(const PaySaleReport& sale, QString methodLabel) = 0;
  virtual void printKitchenTicket(const PaySaleReport& sale) = 0;
  // The store runs a kitchen or tables module and the sale has lines.
  virtual bool kitchenRelevant(const PaySaleReport& sale) = 0;
  virtual bool kitchenScreensOnline() = 0;
  // The kitchen displays asked again (at most 2 s, then as they were last
  // seen): offline, and tickets are to print by themselves while they are.
  virtual QCoro::Task<bool> kitchenTicketPrintsByItself() = 0;
  virtual void freeTable(const QString& orderId, const QString& tableCode) = 0;
  virtual void closeTable(const QString& tableCode) = 0;
  virtual void recordReprint(const PaySaleReport& sale) = 0;
  // False when the link could not be opened.
  virtual bool openExternal(const QUrl& url) = 0;
};

class PaySaleCompletion {
 public:
  // `whatsappHost` is the click-to-chat share host (a setting).
  PaySaleCompletion(PaymentCompletion& claims, std::shared_ptr<PaySalePorts> ports, PaidSuccessShower& success,
                    SplitTenderOpener& split, QrWaitOpener& qrWait, QString whatsappHost);
  ~PaySaleCompletion();

  QCoro::Task<void> onCreateSuccess(PaySaleReport sale);
  // A cash or card sale kept offline: the drawer and the change, as online.
  QCoro::Task<void> onSavedOffline(PaySaleReport sale);
  // The first step of a split payment placed the order unpaid.
  QCoro::Task<void> onSplitPlaced(PaySaleReport sale);

  // The label of a pay method on receipts, the success view and WhatsApp.
  QString methodLabel(const QString& method) const;
  QString whatsappText(const PaySaleReport& sale, const QString& methodLabel) const;
  QUrl whatsappLink(const QString& text) const;
  // Raised by every success view shown (tests).
  int shown() const { return shown_; }

 private:
  struct Run;
  static QCoro::Task<void> complete(std::shared_ptr<Run> run);
  // A QR sale's wait; true when the sale ended paid (on the phone or with
  // other tenders), its report then says so.
  static QCoro::Task<bool> finishQrWait(std::shared_ptr<Run> run);
  // In the background; every failure is the ticket's own to report.
  static QCoro::Task<void> autoKitchenTicket(std::shared_ptr<PaySalePorts> ports, PaySaleReport sale);
  PaidSuccessRequest requestFor(const std::shared_ptr<Run>& run, bool kitchenAction);

  PaymentCompletion& claims_;
  std::shared_ptr<PaySalePorts> ports_;
  PaidSuccessShower& success_;
  SplitTenderOpener& split_;
  QrWaitOpener& qrWait_;
  QString whatsappHost_;
  std::optional<QString> splitLabel_;
  std::optional<QString> qrPaidLabel_;
  int shown_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel

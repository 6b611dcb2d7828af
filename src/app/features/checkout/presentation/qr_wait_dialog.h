#pragma once
// The QR payment's wait: one QrWaitDialog per placed QR order, a state
// machine that loads the order's pay token (the code the customer scans),
// counts down its expiry and refreshes it once by itself, polls the order
// every 3 s and follows the realtime order events, and ends once, as paid,
// settled with other tenders, or left unpaid. The root's one QrWaitHost
// opens it; QML shows QrWait.current over the whole window.
//
// The order counts as paid only when it reads paid from the back end: a
// realtime "paid" event only makes the dialog read the order at once.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/money/decimal.h"
#include "core/time/clock.h"
#include "features/checkout/domain/qr_pay_token.h"
#include "features/checkout/domain/qr_wait.h"
#include "features/checkout/domain/split_tender.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpResult;
class RealtimeService;
struct OrderChangedEvent;

class QrWaitDialog : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened by the till's QR wait host")
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
  Q_PROPERTY(QString link READ linkText NOTIFY changed)
  Q_PROPERTY(bool hasLink READ hasLink NOTIFY changed)
  Q_PROPERTY(QString codeLabel READ codeLabel NOTIFY changed)
  Q_PROPERTY(bool expired READ expired NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool expiryShown READ expiryShown NOTIFY changed)
  Q_PROPERTY(QString expiryText READ expiryText NOTIFY changed)
  Q_PROPERTY(bool expiryWarning READ expiryWarning NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(bool newCodeShown READ newCodeShown NOTIFY changed)
  Q_PROPERTY(bool newCodeFilled READ newCodeFilled NOTIFY changed)
  Q_PROPERTY(bool newCodeEnabled READ newCodeEnabled NOTIFY changed)
  Q_PROPERTY(QString newCodeLabel READ newCodeLabel NOTIFY changed)
  Q_PROPERTY(bool paid READ isPaid NOTIFY changed)
  Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
  Q_PROPERTY(bool slowShown READ slowShown NOTIFY changed)
  Q_PROPERTY(QString slowText READ slowText NOTIFY changed)
  Q_PROPERTY(bool switching READ switching NOTIFY changed)
  Q_PROPERTY(QString switchLabel READ switchLabel NOTIFY changed)
  Q_PROPERTY(QString leaveLabel READ leaveLabel NOTIFY changed)
  Q_PROPERTY(bool closed READ isClosed NOTIFY changed)

 public:
  QrWaitDialog(QrWaitRequest request, QrWaitPorts& ports, SplitTenderOpener& split, RealtimeService& realtime,
               QObject* parent = nullptr);
  ~QrWaitDialog() override;

  // Starts the timers and the event feed, shows an initial pay link, reads
  // the order at once and asks for the token after the current frame.
  void start();

  Q_INVOKABLE void newCode();
  Q_INVOKABLE void switchTender();
  Q_INVOKABLE void leaveUnpaid();

  // The awaited forms (tests).
  QCoro::Task<void> loadTokenNow(bool forced);
  QCoro::Task<void> pollNow();
  QCoro::Task<void> switchTenderNow();

  QString title() const;
  QString amountText() const;
  QString linkText() const { return link_.value_or(QString()); }
  bool hasLink() const { return link_.has_value(); }
  QString codeLabel() const;
  // Whole milliseconds left; none while the expiry is not known.
  std::optional<qint64> remainingMs() const;
  bool expired() const;
  bool loading() const { return loading_; }
  bool expiryShown() const { return link_ && expiry_; }
  QString expiryText() const;
  bool expiryWarning() const;
  QString errorText() const;
  const std::optional<PayTokenError>& error() const { return error_; }
  bool newCodeShown() const { return link_ || error_; }
  bool newCodeFilled() const { return expired() || error_.has_value(); }
  bool newCodeEnabled() const { return !loading_ && !switching_; }
  QString newCodeLabel() const;
  bool isPaid() const { return paid_; }
  QString statusText() const;
  bool slowShown() const { return slowHint_; }
  QString slowText() const;
  bool switching() const { return switching_; }
  QString switchLabel() const;
  QString leaveLabel() const;
  bool isClosed() const { return closed_; }
  bool isFinished() const { return finished_; }
  const Decimal& total() const { return total_; }
  const std::optional<QDateTime>& expiry() const { return expiry_; }
  bool expiryRefreshTried() const { return expiryRefreshTried_; }
  int tokenRequests() const { return tokenRequest_; }
  // Set once the dialog finished with an outcome.
  const std::optional<QrWaitResult>& result() const { return result_; }

 signals:
  void changed();
  // The dialog is done: result() holds its outcome, or none.
  void finished();

 private:
  static QCoro::Task<void> loadToken(QPointer<QrWaitDialog> self, bool forced);
  static QCoro::Task<void> poll(QPointer<QrWaitDialog> self);
  static QCoro::Task<void> markPaid(QPointer<QrWaitDialog> self, QrOrderReading order);
  static QCoro::Task<void> runSwitch(QPointer<QrWaitDialog> self);
  void onTick();
  void onOrderEvent(const OrderChangedEvent& event);
  void finish(QrWaitOutcome outcome);
  void stopFeeds();
  void close();
  void showOnDisplay();
  QString pair(const char* key, const QStringList& args = {}) const;

  QrWaitRequest request_;
  QrWaitPorts& ports_;
  SplitTenderOpener& split_;
  QPointer<RealtimeService> realtime_;
  QMetaObject::Connection events_;
  QDateTime openedAt_;
  ClockTimer poll_;
  ClockTimer slow_;
  ClockTimer tick_;
  bool paid_ = false;
  bool finished_ = false;
  bool slowHint_ = false;
  bool switching_ = false;
  bool loading_ = false;
  bool expiryRefreshTried_ = false;
  bool closed_ = false;
  Decimal total_;
  std::optional<QString> link_;
  std::optional<QDateTime> expiry_;
  int tokenRequest_ = 0;
  std::optional<PayTokenError> error_;
  bool hasCash_ = false;
  Decimal change_;
  std::vector<TenderModel> tenders_;
  std::optional<QString> paidLabel_;
  std::optional<QrWaitResult> result_;
};

// The root's one QR wait opener; QML shows `current`.
class QrWaitHost : public QObject, public QrWaitOpener {
  Q_OBJECT
  QML_NAMED_ELEMENT(QrWaitOpenerHost)
  QML_UNCREATABLE("the till has one, made by its composition root")
  Q_PROPERTY(vel::QrWaitDialog* current READ current NOTIFY currentChanged)

 public:
  QrWaitHost(std::shared_ptr<QrWaitPorts> ports, SplitTenderOpener& split, RealtimeService& realtime,
             QObject* parent = nullptr);
  ~QrWaitHost() override;

  QCoro::Task<std::optional<QrWaitResult>> show(QrWaitRequest request) override;
  QrWaitDialog* current() const { return current_; }

 signals:
  void currentChanged();

 private:
  std::shared_ptr<QrWaitPorts> ports_;
  SplitTenderOpener& split_;
  QPointer<RealtimeService> realtime_;
  QPointer<QrWaitDialog> current_;
};

}  // namespace vel

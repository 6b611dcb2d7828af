#pragma once
// Keeps the branch's customer-facing displays in step with the till: the
// live cart, the pay link's QR while the customer is to scan it, and the
// paid screen for 6 s after a sale, posted through the back end to every
// customer display of the branch.
//
// A change is pushed 300 ms after the last of a burst and never sooner than
// 340 ms after the previous push; a document equal to the last one sent is
// not sent again (a paid one always is); one push runs at a time and what
// is asked meanwhile folds into one more. The branch's display list is
// asked at most every 120 s, sooner after a display refused a push as
// unknown (403, 404, 422). Offline, nothing is sent and nothing remembered.
// UI thread only; timers and time on vel::Clock.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

#include "features/checkout/domain/qr_pay_token.h"
#include "features/customer_display/customer_display_document.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class ClockTimer;
class HttpHelper;
class NetStatus;

// The live cart as the display reads it when a push is due.
class CustomerDisplayCartSource {
 public:
  virtual ~CustomerDisplayCartSource() = default;
  // The cart's lines; none once the cart is closed.
  virtual const std::vector<SelectOrderProductModel>* lines() = 0;
  virtual CustomerDisplayTotals totals() = 0;
};

// One display lookup in progress; it says when it has finished.
class CustomerDisplayLookup : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 signals:
  void finished();
};

class CustomerDisplayPublisher final : public QObject, public CustomerDisplayPusher {
  Q_OBJECT

 public:
  static constexpr qint64 kDebounceMs = 300;
  static constexpr qint64 kSpacingMs = 340;
  static constexpr qint64 kPaidHoldMs = 6000;
  static constexpr qint64 kDisplayListMs = 120'000;
  static constexpr qint64 kTimeoutMs = 5000;
  static constexpr int kMaxPayLink = 1025;

  // Pushes and lookups go through `http`; the branch, the store and its
  // currency are read from `prefs`; `net` says whether the till is online;
  // `cart` is the live cart. All outlive the publisher. `payLinkHost`: the
  // store site's host of pay links.
  CustomerDisplayPublisher(HttpHelper& http, CacheHelper& prefs, NetStatus& net, CustomerDisplayCartSource& cart,
                           QString payLinkHost, QObject* parent = nullptr);
  ~CustomerDisplayPublisher() override;

  // The live cart changed.
  void cartChanged();
  bool isPayLinkFor(const QString& link, const QString& orderId, std::optional<qint64> amountMinor) override;
  void setQr(std::optional<QString> link, Decimal amount, QString orderId) override;
  // The sale is paid: the paid document at once, then nothing for 6 s.
  void paid(const QString& currency, const Decimal& total);

  // The pay link the display shows now; none when cleared.
  const std::optional<QString>& qr() const { return qrPayload_; }
  // A push is under way (its requests not all answered).
  bool pushing() const { return inFlight_; }
  // The store currency, "SAR" when none can be read.
  QString currency() const;
  // The document the next push would send.
  nlohmann::ordered_json currentBody();

 private:
  void schedule(bool immediate = false);
  void flush();
  QCoro::Task<void> send(nlohmann::ordered_json document);
  QCoro::Task<void> resolve();
  QCoro::Task<QStringList> lookUpDisplays();
  std::optional<nlohmann::ordered_json> cartSnapshot();
  nlohmann::ordered_json baseFor(const std::optional<Decimal>& amount);
  bool holding() const;
  QString storeId() const;
  QString branchId() const;

  HttpHelper& http_;
  CacheHelper& prefs_;
  NetStatus& net_;
  CustomerDisplayCartSource& cart_;
  QString payLinkHost_;

  bool cartReported_ = false;
  std::unique_ptr<ClockTimer> debounce_;
  std::unique_ptr<ClockTimer> hold_;
  std::optional<qint64> holdUntil_;
  // On Clock::elapsedMs(); none before the first push, so it is never spaced.
  std::optional<qint64> lastSentAt_;
  bool inFlight_ = false;
  bool pending_ = false;
  std::optional<std::string> lastBody_;
  std::optional<nlohmann::ordered_json> lastCart_;
  std::optional<QString> qrPayload_;
  std::optional<Decimal> qrAmount_;
  std::optional<nlohmann::ordered_json> qrBase_;
  QStringList displayIds_;
  std::optional<qint64> resolvedAt_;
  std::optional<QString> resolvedBranch_;
  // The lookup running, which callers meanwhile wait for.
  QPointer<CustomerDisplayLookup> resolving_;
};

}  // namespace vel

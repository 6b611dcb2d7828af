#pragma once
// A driver's cash hand-in, recorded once. Every attempt goes with an
// idempotency key; the last attempt of each driver that was not confirmed
// stays pending with its key, and the same details sent again go under the
// same key, so a hand-in whose answer was lost is never counted twice. One
// submission runs at a time for all drivers together; one asked for
// meanwhile is dropped. Pending attempts live in memory, as long as the
// holder: the cash report makes one and hands it to the ledgers it opens.
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

#include "core/state/cubit.h"
#include "features/delivery/data/delivery_sources.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct PendingHandIn {
  HandInRequest request;
  QString key;
  // The attempt may have been recorded: no answer came, or the back end
  // broke (500 and above), or the failure did not come from the client.
  bool uncertain = false;
  bool operator==(const PendingHandIn&) const = default;
};

enum class HandInStatus { idle, submitting, success, failure };

struct CodHandInState {
  HandInStatus status = HandInStatus::idle;
  QMap<qint64, PendingHandIn> pending;
  std::optional<HandInResult> result;
  std::optional<QString> errorCode;
  std::optional<QString> errorMessage;
  bool operator==(const CodHandInState&) const = default;

  std::optional<PendingHandIn> pendingFor(qint64 driverId) const;
};

class CodHandInCubit : public Cubit<CodHandInState> {
  Q_OBJECT

 public:
  using KeyMaker = std::function<QString()>;
  // `newKey` makes each new idempotency key (a UUID v4 at the till).
  explicit CodHandInCubit(std::shared_ptr<DeliveryRepository> repository, KeyMaker newKey = {},
                          QObject* parent = nullptr);

  bool submitting() const { return inFlight_; }
  // The answer of a recorded hand-in (also one recorded before under the
  // key); none when it failed, another one was running or the holder was
  // closed meanwhile.
  QCoro::Task<std::optional<HandInResult>> submit(HandInRequest request);

 private:
  static QCoro::Task<std::optional<HandInResult>> run(QPointer<CodHandInCubit> self,
                                                      std::shared_ptr<DeliveryRepository> repo, HandInRequest request);

  std::shared_ptr<DeliveryRepository> repository_;
  KeyMaker newKey_;
  bool inFlight_ = false;
};

}  // namespace vel

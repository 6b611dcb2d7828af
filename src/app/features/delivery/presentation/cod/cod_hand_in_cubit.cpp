/*
 * Sends one cash hand-in at a time and keeps, per driver, the last unconfirmed attempt with its
 * key. submit() hands over to the static coroutine run(), which picks the key, publishes the
 * attempt as pending, waits for the repository, and then either removes the pending entry or
 * stores it again with its failure. inFlight_ guards the stretch between the request and its
 * answer.
 */
#include "features/delivery/presentation/cod/cod_hand_in_cubit.h"

#include <QCoroTask>

#include "core/utils/uuid_v4.h"
#include "features/delivery/data/delivery_failure.h"

namespace vel {

std::optional<PendingHandIn> CodHandInState::pendingFor(qint64 driverId) const
{
  const auto it = pending.constFind(driverId);
  if (it == pending.cend()) return std::nullopt;
  return *it;
}

CodHandInCubit::CodHandInCubit(std::shared_ptr<DeliveryRepository> repository, KeyMaker newKey, QObject* parent)
    : Cubit<CodHandInState>(CodHandInState{}, parent),
      repository_(std::move(repository)),
      newKey_(newKey ? std::move(newKey) : KeyMaker(&generateUuidV4))
{
}

QCoro::Task<std::optional<HandInResult>> CodHandInCubit::submit(HandInRequest request)
{
  return run(QPointer<CodHandInCubit>(this), repository_, std::move(request));
}

QCoro::Task<std::optional<HandInResult>> CodHandInCubit::run(QPointer<CodHandInCubit> self,
                                                            std::shared_ptr<DeliveryRepository> repo,
                                                            HandInRequest request)
{
  if (!self || self->inFlight_ || self->isClosed() || !repo) co_return std::nullopt;
  // Set before the first emitted state, so a listener that submits again in reaction to it is
  // turned away.
  self->inFlight_ = true;
  const qint64 driver = request.driverId;
  const std::optional<PendingHandIn> before = self->state().pendingFor(driver);
  // The old key is reused when the pending request matches this one; otherwise a new key is made.
  // Changing this choice would break the protection against counting a repeated hand-in twice.
  const QString key = before && before->request.sameSettlementAs(request) ? before->key : self->newKey_();

  CodHandInState sending;
  sending.status = HandInStatus::submitting;
  sending.pending = self->state().pending;
  // Stored before sending, so the key is already kept if no answer comes. The map holds one entry
  // a driver, so this replaces the driver's earlier attempt.
  sending.pending.insert(driver, PendingHandIn{request, key, false});
  self->emitState(sending);

  Result<HandInResult> answer = co_await repo->recordHandIn(key, request);
  if (!self) co_return std::nullopt;
  // Released before the closed check, so submitting() is correct on a closed holder as well.
  self->inFlight_ = false;
  if (self->isClosed()) co_return std::nullopt;

  // Built from a fresh state, so a result or error from an earlier attempt does not linger; the
  // pending map alone is carried over.
  CodHandInState after;
  after.pending = self->state().pending;
  if (answer.ok()) {
    after.status = HandInStatus::success;
    after.pending.remove(driver);
    after.result = answer.value();
    self->emitState(after);
    co_return answer.value();
  }
  const auto* delivery = answer.failureAs<DeliveryFailure>();
  // A failure of another kind than DeliveryFailure tells nothing about whether the back end
  // recorded the money, so it counts as uncertain.
  const bool uncertain = delivery ? delivery->uncertain : true;
  after.status = HandInStatus::failure;
  after.pending.insert(driver, PendingHandIn{request, key, uncertain});
  after.errorCode = answer.failure().code;
  after.errorMessage = answer.failure().message;
  self->emitState(after);
  co_return std::nullopt;
}

}  // namespace vel

/*
 * Holds the store profile and the notifications switch in one state and announces a change as a
 * new state with the next serial. A profile load enters at getMyStoreData, which decides whether a
 * fetch is needed, and runs through the single flight into the static fetch. That one shows the
 * kept copy, asks the repository, and on success records the token and time which the next call's
 * reuse check reads. After a wait the holder may be gone, so it is reached through a QPointer that
 * is tested first.
 */
#include "features/settings/presentation/setting_cubit.h"

#include <QCoroTask>

#include <exception>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/time/clock.h"
#include "features/settings/data/my_store_repo.h"

namespace vel {

namespace {
SettingState initialSettings(const CacheHelper& prefs) {
  SettingState s;
  s.notificationsEnabled = prefs.getDataBool(QStringLiteral("notificationsEnabled")).value_or(true);
  return s;
}
}  // namespace

SettingCubit::SettingCubit(CacheHelper& prefs, std::shared_ptr<MyStoreRepo> repo,
                           std::shared_ptr<SettingCubitPorts> ports, QObject* parent)
    : Cubit(initialSettings(prefs), parent), prefs_(prefs), repo_(std::move(repo)), ports_(std::move(ports)) {}

SettingCubit::~SettingCubit() = default;

std::optional<QString> SettingCubit::pointsPerCurrency() const {
  if (!myStoreModel()) return std::nullopt;
  return myStoreModel()->store.pointsPerCurrency;
}

void SettingCubit::emitNext(SettingState next) {
  next.serial = state().serial + 1;
  emitState(std::move(next));
}

void SettingCubit::clearStoreModel() {
  // The reuse marks are dropped even when no profile is held, so an earlier fetch cannot answer
  // the next load.
  fetchedWith_.clear();
  fetchedAtMs_.reset();
  if (!state().store) return;
  SettingState s = state();
  s.store.reset();
  emitNext(std::move(s));
}

QCoro::Task<void> SettingCubit::toggleNotifications(bool enabled) {
  const QPointer<SettingCubit> self(this);
  // The coroutine keeps its own share of the ports, so they outlive the wait even if the holder
  // does not.
  const std::shared_ptr<SettingCubitPorts> ports = ports_;
  std::exception_ptr failed;
  try {
    if (ports) co_await ports->setNotificationsEnabled(enabled);
  } catch (...) {
    // Held until the end: rethrowing here would skip the announcement of the new value below.
    failed = std::current_exception();
  }
  if (self && !self->isClosed()) {
    SettingState s = self->state();
    s.kind = SettingState::Kind::notificationsChanged;
    s.notificationsEnabled = enabled;
    self->emitNext(std::move(s));
  }
  if (failed) std::rethrow_exception(failed);
}

QCoro::Task<void> SettingCubit::getMyStoreData(bool force) {
  const QString token = prefs_.getDataString(QStringLiteral("token")).value_or(QString());
  if (token.isEmpty() || !repo_) co_return;
  // A fetch at 100'000 ms answers a call at 159'999 (59'999 is under 60'000), while one at 160'000
  // fetches again. A running flight skips this test, so the caller waits for its result.
  if (!flight_.isRunning() && !force && state().store && token == fetchedWith_ && fetchedAtMs_ &&
      Clock::nowMs() - *fetchedAtMs_ < kReuseMs)
    co_return;
  // A named factory: g++ 12 mishandles a lambda temporary inside co_await.
  const auto factory = [self = QPointer<SettingCubit>(this), repo = repo_, token] { return fetch(self, repo, token); };
  co_await flight_.run(factory);
}

QCoro::Task<bool> SettingCubit::fetch(QPointer<SettingCubit> self, std::shared_ptr<MyStoreRepo> repo, QString token) {
  if (!self || self->isClosed()) co_return false;
  if (!self->state().store) {
    if (std::optional<MyStoreModel> kept = repo->cachedMyStoreData()) {
      SettingState s = self->state();
      s.kind = SettingState::Kind::successStoreData;
      s.store = std::move(kept);
      self->emitNext(std::move(s));
    }
  }
  if (!self->state().store) {
    SettingState s = self->state();
    s.kind = SettingState::Kind::loadingStoreData;
    self->emitNext(std::move(s));
  }
  const MyStoreResult result = co_await repo->getMyStoreData();
  if (!self || self->isClosed()) co_return false;
  // The state is read afresh after the wait: the notifications switch may have moved meanwhile,
  // and writing back an older copy would undo that.
  SettingState s = self->state();
  if (!result) {
    // A profile held (kept or fetched before) stays, silently.
    if (s.store) co_return false;
    s.kind = SettingState::Kind::errorStoreData;
    s.message = result.failure().message;
    self->emitNext(std::move(s));
    co_return false;
  }
  s.kind = SettingState::Kind::successStoreData;
  s.store = result.value();
  s.message.clear();
  // Marked on success alone, so a failed fetch does not count as recent and the next call tries
  // again.
  self->fetchedWith_ = token;
  self->fetchedAtMs_ = Clock::nowMs();
  // The logo is kept on the signed-in user and for the receipts, unawaited.
  if (const std::optional<QString>& logo = s.store->store.logo) {
    if (self->ports_) self->ports_->precacheStoreLogo(*logo);
    CachingData::updateCachedStoreLogo(self->prefs_, *logo);
  }
  self->emitNext(std::move(s));
  co_return true;
}

}  // namespace vel

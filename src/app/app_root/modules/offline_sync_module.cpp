/*
 * Joins the queue of sales kept on this device to the rest of the till. Small adapters give the
 * sync cubit the card ledger, the card slips, the LAN hub, the manager unlock and the currency,
 * and the module's constructor builds the cubit, the sheet and strip models and the sign-out guard
 * around them. Two signals drive the cubit: NetStatus, connected at construction, and the
 * platform's link, connected in rootViewMade. Outcomes come back through the cubit's state changes
 * and become notices. Session start and reload run detached, so their exceptions end in a report.
 */
#include "app_root/modules/offline_sync_module.h"

#include "core/helpers/cache_helper.h"
#include "features/offline_sync/data/offline_order_store.h"

#include <QtCore/QPointer>

#include <QCoroTask>

#include <optional>

#include "app_root/app_providers.h"
#include "core/currency/currency_cubit.h"
#include "core/helpers/caching_data.h"
#include "features/offline_sync/presentation/offline_queue_rows.h"
#include "core/i18n/app_i18n.h"
#include "core/lan_link/lan_hub.h"
#include "core/network/net_status.h"
#include "core/observability/report_caught.h"
#include "core/ui/app_window.h"
#include "core/widgets/notices/app_notice.h"
#include <QtQuick/QQuickWindow>
#include <QtQuick/QQuickItem>
#include "features/card_terminal/card_payment_ledger.h"
#include "features/card_terminal/manual_card_entry.h"
#include "features/offline_sync/data/batch_sync_remote_ds.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "features/offline_sync/presentation/unsynced_guard_dialogs.h"
#include "features/offline_sync/presentation/unsynced_queue_strip_model.h"
#include "features/offline_sync/presentation/sync_notices.h"
#include "features/offline_sync/presentation/unsynced_queue.h"
#include "features/offline_sync/presentation/unsynced_sign_out_guard.h"
#include "features/offline_sync/presentation/offline_queue_manager_gate.h"
#include "features/offline_sync/presentation/offline_queue_review.h"
#include "features/settings/domain/settings_manager_gate.h"
#include "core/widgets/dialogs/vo_dialog.h"

namespace vel {

// What the holder asks of the till. An uploaded sale's back-end id goes to
// the card approvals bound to it, to the card slip typed for it and to the
// LAN hub.
class TillOfflineSyncPorts final : public OfflineSyncPorts {
 public:
  TillOfflineSyncPorts(CacheHelper& prefs, CardPaymentLedger& cards, ManualCardStore& slips, LanHub& hub)
      : prefs_(prefs), cards_(cards), slips_(slips), hub_(hub)
  {
  }

  // Reads the cached login at each call. No login, no user, no store id, an empty id and a read
  // that throws all come back as nullopt, so the caller has one "no store" case to handle.
  std::optional<QString> currentStoreId() override
  {
    try {
      const auto login = CachingData::getCachedUserData(prefs_);
      if (!login || !login->user || !login->user->storeId || login->user->storeId->isEmpty()) return std::nullopt;
      return login->user->storeId;
    } catch (...) {
      reportCaught(u"reading the signed-in store for the offline queue");
    }
    return std::nullopt;
  }
  // The hub hears first, before anything can suspend or fail. A failure in the ledger is reported
  // and does not stop the slip from getting its id; an exception from the slips reaches whoever
  // awaits this task.
  QCoro::Task<void> attachServerId(QString clientOrderId, QString serverOrderId) override
  {
    hub_.noteSynced(clientOrderId, serverOrderId);
    try {
      co_await cards_.attachServerId(clientOrderId, serverOrderId);
    } catch (...) {
      // The ledger in memory holds the id; only its write failed.
      reportCaught(u"keeping an uploaded card sale's server id");
    }
    co_await slips_.attachServerId(clientOrderId, serverOrderId);
  }
  void warnTotalsChanged(QString title, QString detail) override
  {
    AppNotice::showGlobal(title, NoticeKind::warning, detail);
  }
  bool arabicApi() override { return isArabicUi(); }
  CacheHelper& prefs() override { return prefs_; }

 private:
  CacheHelper& prefs_;
  CardPaymentLedger& cards_;
  ManualCardStore& slips_;
  LanHub& hub_;
};

// The queue's manager unlock is the settings' gate ("order_void", asked
// afresh: the queue gate relocks around it).
class TillOfflineManagerUnlock final : public ManagerUnlock {
 public:
  explicit TillOfflineManagerUnlock(SettingsManagerGate& gate) : gate_(gate) {}
  QCoro::Task<bool> require(QString titleAr, QString titleEn, QString detailAr, QString detailEn) override
  {
    ManagerGateAsk ask;
    ask.titleAr = std::move(titleAr);
    ask.titleEn = std::move(titleEn);
    ask.detailAr = std::move(detailAr);
    ask.detailEn = std::move(detailEn);
    const bool approved = co_await gate_.require(std::move(ask));
    co_return approved;
  }
  void relock() override { gate_.relock(); }
  std::optional<QString> lastApproverId() const override { return gate_.lastApproverId(); }

 private:
  SettingsManagerGate& gate_;
};

// Local totals at the till's currency, read as they are shown.
class TillQueueCurrency final : public QueueCurrency {
 public:
  explicit TillQueueCurrency(AppProviders& providers) : providers_(providers) {}
  // Asked of the cubit at each call, so a currency changed after construction is followed.
  int decimals() const override { return providers_.currencyCubit()->decimals(); }

 private:
  AppProviders& providers_;
};

namespace {

// The callers drop the returned task, so nobody would see an exception; it has to be caught and
// reported here. The inner task is taken by value, which keeps it in this coroutine's frame after
// the caller's statement has ended.
QCoro::Task<void> tillOfflineSyncDetached(QCoro::Task<void> task)
{
  try {
    co_await std::move(task);
  } catch (...) {
    reportCaught(u"the offline queue's start or reload");
  }
}

}  // namespace

// Declared ahead of cubit_ in the module, so the remote and the ports handed to the cubit are
// destroyed after it. The three pointers start null because they need the cubit, the sheet or the
// dialogs, and the module's constructor fills them.
struct OfflineSyncModule::Parts {
  Parts(HttpHelper& http, CacheHelper& prefs, CardPaymentLedger& cards, ManualCardStore& slips, LanHub& hub,
        SettingsManagerGate& manager, AppProviders& providers)
      : remote(http), ports(prefs, cards, slips, hub), unlock(manager), currency(providers), guardPorts(prefs)
  {
  }

  BatchSyncRemoteDs remote;
  TillOfflineSyncPorts ports;
  TillOfflineManagerUnlock unlock;
  TillQueueCurrency currency;
  QmlUnsyncedGuardPorts guardPorts;
  std::unique_ptr<OfflineQueueManagerGate> gate;
  std::unique_ptr<OfflineQueueReview> review;
  std::unique_ptr<SyncNotices> notices;
  std::optional<SyncOutcome> lastOutcome;
};

OfflineSyncModule::OfflineSyncModule(TillCore& core, CardTerminalModule& cards, SettingsModule& settings)
    : TillModule(core),
      store_(std::make_shared<OfflineOrderStore>()),
      parts_(std::make_unique<Parts>(core.http(), core.prefs(), cards.cardPayments().ledger(), core.manualCards(), core.lanHub(),
                                     settings.managerGate(), core.providers()))
{
  RiskEventQueue& risk = core.riskEvents();
  NetStatus& net = core.netStatus();
  VoDialogPresenter& dialogs = *core.dialogs();
  const QueueCurrency& currency = parts_->currency;
  // The order below follows the references: the gate needs the dialogs, the review and the sheet
  // need the cubit and the gate, and the pending strip, notices, strip and guard need the sheet.
  cubit_ = std::make_unique<OfflineSyncCubit>(store_, parts_->remote, parts_->ports, &risk);
  parts_->gate = std::make_unique<OfflineQueueManagerGate>(dialogs, parts_->unlock, risk);
  parts_->review = std::make_unique<OfflineQueueReview>(*cubit_, *parts_->gate, dialogs);
  sheet_ = std::make_unique<OfflineQueueSheetModel>(*cubit_, *parts_->gate, currency);
  pending_ = std::make_unique<PendingSyncStripModel>(*cubit_, *sheet_, currency);
  parts_->notices = std::make_unique<SyncNotices>(*sheet_);
  strip_ = std::make_unique<UnsyncedQueueStripModel>(*cubit_, risk, *sheet_, *parts_->review);
  guard_ = std::make_shared<OfflineSignOutGuard>(cubit_.get(), &risk, *sheet_, parts_->guardPorts);
  OfflineSyncCubit* cubit = cubit_.get();
  // The cubit is the connection's context object, so the captured raw pointer is not used after
  // the cubit is gone.
  reachability_ = QObject::connect(&net, &NetStatus::onlineChanged, cubit,
                                   [cubit](bool online) { cubit->onReachabilityChanged(online); });
  // Each finished run is told once: the holder clears the outcome when a
  // run starts and sets it at its end.
  Parts* parts = parts_.get();
  QObject::connect(cubit, &CubitBase::stateChanged, cubit, [cubit, parts] {
    const std::optional<SyncOutcome>& outcome = cubit->state().lastOutcome;
    // Told over the till's window, in its language (a notice with no screen
    // would fall back to Arabic).
    QQuickWindow* window = appWindow();
    QQuickItem* screen = window ? window->contentItem() : nullptr;
    // A null screen does not hold the notice back; announce is called with it all the same.
    if (outcome && outcome != parts->lastOutcome) parts->notices->announce(screen, *outcome, cubit->state());
    // An empty outcome is stored too. With the states none, A, A, none, A, the notice comes at the
    // first A and at the last one; if the empty value were not kept, a second run that ended just
    // like the first would go untold.
    parts->lastOutcome = outcome;
  });
  core.qml().put<UnsyncedQueueStripModel>(strip_.get());
  core.qml().put<OfflineQueueSheetModel>(sheet_.get());
  core.qml().put<PendingSyncStripModel>(pending_.get());
}

OfflineSyncModule::~OfflineSyncModule()
{
  // Reachability is cut before the cubit closes, so no online change is delivered to a closing
  // cubit.
  QObject::disconnect(reachability_);
  if (cubit_) cubit_->close();
}

void OfflineSyncModule::rootViewMade()
{
  // A second call must not start the cubit again or replace the link source.
  if (started_) return;
  started_ = true;
  cubit_->start();
  link_ = std::make_unique<SystemConnectivitySource>();
  OfflineSyncCubit* cubit = cubit_.get();
  QObject::connect(link_.get(), &ConnectivitySource::statusChanged, cubit,
                   [cubit](ConnectivitySource::Status s) { cubit->onConnectivityChanged(s); });
  // Started after the connection is made, so a status reported during start() is not lost.
  link_->start();
}

void OfflineSyncModule::onSessionStarted() { tillOfflineSyncDetached(cubit_->onSessionStarted()); }

void OfflineSyncModule::reload() { tillOfflineSyncDetached(cubit_->reload()); }

OfflineQueueManagerGate& OfflineSyncModule::gate() { return *parts_->gate; }

QCoro::Task<int> OfflineSyncModule::keptOrderCount()
{
  // The local copy keeps the store alive across the await, even if the module is destroyed
  // meanwhile.
  const std::shared_ptr<OfflineOrderStore> store = store_;
  co_return co_await store->keptOrderCount();
}

void OfflineSyncModule::listSeams(RootSeams& out) const
{
  addSeam(out, "offlineSync.reachability", bool(reachability_));
}

}  // namespace vel

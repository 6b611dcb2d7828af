#pragma once
// The branch busy chip's state: the branch's busy entry from the back end,
// its presets, the update in flight, and the timers that reload it every
// 120 s and flip it back to normal when a pause ends. What the till's chips
// share (a reload after a change made elsewhere, one notice per resume) is
// the root's BusyChipPeers, which each chip is given.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/session/store_capabilities.h"
#include "core/state/list_model.h"

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class ClockTimer;

// What every busy chip of one till shares. The composition root makes the
// till's (QML: BusyChipPeers).
class BusyChipPeers : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Makes every chip load again (after a pause or resume elsewhere).
  Q_INVOKABLE void refresh() { emit refreshed(); }
  // The taking-orders-again notice, once per resume time however many chips
  // saw the pause end.
  void announceResumed(QQuickItem* context, const QDateTime& resumeAt);

 signals:
  void refreshed();

 private:
  std::optional<QDateTime> lastAnnounced_;
};

struct BusyPresetRow {
  QString key;
  QString title;
  bool operator==(const BusyPresetRow&) const = default;
};

class BusyToggleChipState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(bool applying READ applying NOTIFY changed)
  Q_PROPERTY(bool busyActive READ busyActive NOTIFY changed)
  Q_PROPERTY(bool paused READ paused NOTIFY changed)
  Q_PROPERTY(QString label READ label NOTIFY changed)
  // The presets a cashier can pick (key, title), without the paused ones.
  Q_PROPERTY(QObject* presetRows READ presetRows CONSTANT)
  Q_PROPERTY(bool showHeading READ showHeading NOTIFY changed)
  Q_PROPERTY(bool allowed READ allowed NOTIFY changed)
  // What the store capabilities (the till's StoreCapabilities, given as
  // capabilities) and reachability (the till's NetStatus, given as net) say
  // now; the chip follows both. Setting one pins it, for a view that shows
  // the chip in a given state (a preview or a gallery). Without a monitor the
  // chip counts as online; without capabilities, as they start.
  Q_PROPERTY(vel::NetStatus* net READ net WRITE setNet NOTIFY changed)
  Q_PROPERTY(vel::StoreCapabilities* capabilities READ capabilities WRITE setCapabilities NOTIFY changed)
  // The till's helper to the back end (given as http: HttpHelper). Without
  // one the chip asks nothing: a load changes nothing and a change fails as
  // an unanswered request does.
  Q_PROPERTY(vel::HttpHelper* http READ http WRITE setHttp NOTIFY httpChanged)
  // The till's preference store (given as prefs: Prefs): the permission, the
  // token and the branch. Without one the chip is not allowed and asks
  // nothing.
  Q_PROPERTY(vel::CacheHelper* prefs READ prefs WRITE setPrefs NOTIFY prefsChanged)
  // The till's other chips (BusyChipPeers, given as peers); without them the
  // chip hears of no change made elsewhere and tells of every resume itself.
  Q_PROPERTY(vel::BusyChipPeers* peers READ peers WRITE setPeers NOTIFY changed)
  Q_PROPERTY(bool listed READ listed WRITE setListed NOTIFY changed)
  Q_PROPERTY(bool onlineOrdering READ onlineOrdering WRITE setOnlineOrdering NOTIFY changed)
  Q_PROPERTY(bool posPauseAllowed READ posPauseAllowed WRITE setPosPauseAllowed NOTIFY changed)
  Q_PROPERTY(bool online READ online WRITE setOnline NOTIFY changed)
  Q_PROPERTY(bool showChip READ showChip NOTIFY changed)
  Q_PROPERTY(QQuickItem* context MEMBER context_)

 public:
  static constexpr qint64 kRefreshMs = 120'000;
  static constexpr qint64 kMaxResumeMs = 48LL * 3600 * 1000;

  explicit BusyToggleChipState(QObject* parent = nullptr);
  ~BusyToggleChipState() override;

  // The main screen's busy-toggle permission test.
  static bool busyAllowed(const CacheHelper& prefs);
  // The timer of every view of a pause that flips back when the pause ends,
  // so that all flip at the same second: started for a second past `until`;
  // stopped when `until` is none, has passed or lies more than kMaxResumeMs
  // ahead (a later read sees that one end).
  static void startResumeTimer(ClockTimer& timer, const std::optional<QDateTime>& until);

  QCoro::Task<void> load();
  // Applies a preset (by its "key") or, for "off", back to normal.
  QCoro::Task<void> apply(QString presetKey);
  Q_INVOKABLE void reload();
  Q_INVOKABLE void applyRow(const QString& presetKey);

  bool loaded() const { return entry_.has_value(); }
  // A load of the branch list is out.
  bool loadRunning() const { return loadsRunning_ > 0; }
  bool applying() const { return applying_; }
  bool busyActive() const;
  bool paused() const;
  QString label() const;
  ListModel<BusyPresetRow>* presetRows() { return &presetRows_; }
  bool showHeading() const;
  bool allowed() const { return prefs_ && busyAllowed(*prefs_); }
  bool showChip() const;
  bool listed() const;
  bool onlineOrdering() const;
  // Missing counts as allowed.
  bool posPauseAllowed() const;
  bool online() const;
  void setListed(bool v) { pin(listedPin_, v); }
  void setOnlineOrdering(bool v) { pin(onlineOrderingPin_, v); }
  void setPosPauseAllowed(bool v) { pin(posPauseAllowedPin_, v); }
  void setOnline(bool v) { pin(onlinePin_, v); }
  NetStatus* net() const { return net_; }
  void setNet(NetStatus* net);
  StoreCapabilities* capabilities() const { return caps_; }
  void setCapabilities(StoreCapabilities* caps);
  HttpHelper* http() const { return http_; }
  void setHttp(HttpHelper* http);
  CacheHelper* prefs() const { return prefs_; }
  void setPrefs(CacheHelper* prefs);
  BusyChipPeers* peers() const { return peers_; }
  void setPeers(BusyChipPeers* peers);
  std::optional<QDateTime> busyUntil() const;
  const std::optional<QVariantMap>& entry() const { return entry_; }
  bool resumeTimerActive() const;

 signals:
  void changed();
  // The sheet closes on this after an applied change.
  void applied();
  void httpChanged();
  void prefsChanged();

 private:
  void setEntry(const nlohmann::ordered_json& entry);
  void showPresets();
  void armResumeTimer();
  void onResume();

  std::optional<QVariantMap> entry_;
  QVariantList presets_;
  ListModel<BusyPresetRow> presetRows_;
  bool applying_ = false;
  int loadsRunning_ = 0;
  void pin(std::optional<bool>& slot, bool v);
  std::optional<bool> listedPin_;
  std::optional<bool> onlineOrderingPin_;
  std::optional<bool> posPauseAllowedPin_;
  std::optional<bool> onlinePin_;
  QPointer<NetStatus> net_;
  QMetaObject::Connection netSub_;
  QPointer<StoreCapabilities> caps_;
  QMetaObject::Connection capsSub_;
  QPointer<HttpHelper> http_;
  QPointer<CacheHelper> prefs_;
  QPointer<BusyChipPeers> peers_;
  QMetaObject::Connection peersSub_;
  QQuickItem* context_ = nullptr;
  ClockTimer* refreshTimer_;
  ClockTimer* resumeTimer_;
};

}  // namespace vel

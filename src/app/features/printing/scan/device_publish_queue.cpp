/*
 * Keeps printer changes that could not be published and tries them again later. The stored JSON
 * map is the truth, and the set of ids in memory mirrors its keys for the UI. A publish result
 * from outside is recorded or cleared by `settle()`; `flush()` goes through the stored entries and
 * removes those that are done. One timer serves the delays after start, after reconnecting and
 * after a failure.
 */
#include "features/printing/scan/device_publish_queue.h"

#include <QCoroTask>

#include <algorithm>

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/net_status.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/printing/scan/printer_settings_publish.h"

namespace vel {

QString DevicePublishStrings::t(const QString& key)
{
  if (key != u"pending" && key != u"savedPending") return {};
  static const QStringList english{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("es"),
                                   QStringLiteral("fr"), QStringLiteral("zh")};
  const bool arabic = !english.contains(currentUiLanguage());
  return translateArabicOrEnglish(arabic, QStringLiteral("devicePublish.") + key);
}

DevicePublishQueue::DevicePublishQueue(CacheHelper& prefs, NetStatus& net, ProfilePublisher& publisher, QObject* parent)
    : QObject(parent), prefs_(prefs), net_(net), publisher_(publisher)
{
}

DevicePublishQueue::~DevicePublishQueue() = default;

QStringList DevicePublishQueue::pendingList() const
{
  QStringList out(pending_.begin(), pending_.end());
  std::sort(out.begin(), out.end());
  return out;
}

bool DevicePublishQueue::flushScheduled() const { return timer_ && timer_->isActive(); }

nlohmann::ordered_json DevicePublishQueue::read() const
{
  const std::optional<QString> raw = prefs_.getDataString(kKey);
  if (!raw || raw->isEmpty()) return nlohmann::ordered_json::object();
  // Parsing without exceptions: broken text gives a discarded value, which is not an object, so
  // the queue reads as empty.
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(raw->toStdString(), nullptr, false);
  return j.is_object() ? j : nlohmann::ordered_json::object();
}

void DevicePublishQueue::write(const nlohmann::ordered_json& map)
{
  if (map.empty())
    prefs_.removeData(kKey);
  else
    prefs_.putString(kKey, QString::fromStdString(map.dump()));
  QSet<QString> ids;
  for (auto it = map.begin(); it != map.end(); ++it) ids.insert(QString::fromStdString(it.key()));
  // The signal follows the ids only. A newer change for a profile already waiting is stored
  // without it.
  if (ids != pending_) {
    pending_ = ids;
    emit pendingChanged();
  }
}

void DevicePublishQueue::schedule(qint64 ms)
{
  if (!timer_) {
    timer_ = new ClockTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &ClockTimer::timeout, this, [this] { flush(); });
  }
  // There is one timer and the latest request wins: when the network returns during a 120 s wait,
  // the next try comes after 2 s.
  timer_->stop();
  timer_->start(ms);
}

void DevicePublishQueue::onNet()
{
  if (net_.isOnline() && !pending_.isEmpty()) schedule(kOnlineDelayMs);
}

void DevicePublishQueue::start()
{
  if (started_) return;
  started_ = true;
  QSet<QString> ids;
  const nlohmann::ordered_json map = read();
  for (auto it = map.begin(); it != map.end(); ++it) ids.insert(QString::fromStdString(it.key()));
  if (ids != pending_) {
    pending_ = ids;
    emit pendingChanged();
  }
  connect(&net_.listenable(), &NetStatus::onlineChanged, this, &DevicePublishQueue::onNet);
  schedule(kStartDelayMs);
}

// A later change for the same profile replaces the waiting one, as the map is keyed by id. Any
// result other than offline or failed means the waiting change is settled, so it is removed.
QCoro::Task<void> DevicePublishQueue::settle(PrinterProfile profile, bool remove, StationResult result)
{
  nlohmann::ordered_json map = read();
  const std::string id = profile.id.toStdString();
  if (result == StationResult::offline || result == StationResult::failed) {
    map[id] = nlohmann::ordered_json{{"remove", remove}, {"profile", profile.toJson()}};
  } else {
    if (!map.contains(id)) co_return;
    map.erase(id);
  }
  write(map);
  if (!map.empty()) {
    // On the first call this sets the 5 s timer, which the next line at once replaces with 120 s.
    start();
    schedule(kRetryDelayMs);
  }
  co_return;
}

QCoro::Task<void> DevicePublishQueue::flush()
{
  // The wait for the publisher lets other code run, so a timer could otherwise start a second pass
  // over the same entries.
  if (flushing_) co_return;
  if (prefs_.getDataString(QStringLiteral("token")).value_or(QString()).isEmpty()) co_return;
  QPointer<DevicePublishQueue> self(this);
  flushing_ = true;
  try {
    const nlohmann::ordered_json first = read();
    std::vector<std::string> keys;
    for (auto it = first.begin(); it != first.end(); ++it) keys.push_back(it.key());
    for (const std::string& key : keys) {
      const nlohmann::ordered_json entry = first[key];
      // An entry without a readable profile can never be sent. It leaves this empty, skips the
      // publish and is removed below.
      std::optional<PrinterProfile> profile;
      if (entry.is_object() && entry.contains("profile") && entry["profile"].is_object()) {
        try {
          profile = PrinterProfile::fromJson(entry["profile"]);
        } catch (...) {
          profile.reset();
        }
      }
      if (profile) {
        const bool remove = entry.contains("remove") && entry["remove"].is_boolean() && entry["remove"].get<bool>();
        const StationResult r = co_await publisher_.publish(*profile, remove);
        if (!self) co_return;
        // The remaining entries would likely meet the same trouble, so they stay stored, this one
        // included, for the next pass.
        if (r == StationResult::offline || r == StationResult::failed) break;
      }
      // Read again because `settle()` may have written during the publish. If the profile was
      // changed meanwhile, the texts differ and the newer change stays in the queue.
      nlohmann::ordered_json now = read();
      if (now.contains(key) && now[key].dump() == entry.dump()) {
        now.erase(key);
        write(now);
      }
    }
  } catch (...) {
    reportCaught(u"device publish queue flush");
  }
  if (!self) co_return;
  // Also reached after a caught exception; otherwise the flag would block every later flush.
  flushing_ = false;
  if (!pending_.isEmpty()) schedule(kRetryDelayMs);
}

}  // namespace vel

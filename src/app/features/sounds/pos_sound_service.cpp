/*
 * Decides whether a requested till sound may be heard and, if so, restarts one of three players
 * with it. init() has to run first: it loads the switches, then the WAVs and the players, and
 * until ready_ is true play() returns at once. The play methods test the switches they obey and
 * the quick mute, then hand a slot and a clip name to play(). The two repeating alerts reach the
 * same play() through ringAlert(), which their controllers call at each ring, so a quick mute
 * taken during an alarm silences its later rings without ending it.
 */
#include "features/sounds/pos_sound_service.h"

#include <QtCore/QFile>

#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"
#include "features/sounds/pin_tones.h"
#include "features/sounds/pos_quick_mute.h"
#include "features/sounds/tone_writer.h"

namespace vel {
namespace {

// A number kept under `key`, whichever kind of number it was written as.
std::optional<double> soundPrefNumber(const CacheHelper& prefs, const QString& key)
{
  const std::optional<CacheHelper::Value> v = prefs.get(key);
  if (!v) return std::nullopt;
  if (const auto* d = std::get_if<double>(&*v)) return *d;
  // A volume held as the whole number 1 becomes 1.0; any other kind of value gives nothing, which
  // clampVolume() turns into 0.8.
  if (const auto* i = std::get_if<qint64>(&*v)) return double(*i);
  return std::nullopt;
}

const QString& soundCategoryKey(PosSoundCategory category)
{
  switch (category) {
    case PosSoundCategory::taps: return PosSoundPrefs::kTapsKey;
    case PosSoundCategory::orders: return PosSoundPrefs::kOrdersKey;
    case PosSoundCategory::alerts: break;
  }
  return PosSoundPrefs::kAlertsKey;
}

}  // namespace

PosSoundService::PosSoundService(PosSoundParts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {}

PosSoundService::~PosSoundService() = default;

QCoro::Task<void> PosSoundService::init()
{
  // A second call must not run the set-up again: it would read the stored switches over the values
  // in use.
  if (started_) co_return;
  started_ = true;
  const CacheHelper& prefs = parts_.prefs;
  // Anything but a stored boolean reads as on.
  master_ = prefs.getDataBool(PosSoundPrefs::kMasterKey).value_or(true);
  taps_ = prefs.getDataBool(PosSoundPrefs::kTapsKey).value_or(true);
  orders_ = prefs.getDataBool(PosSoundPrefs::kOrdersKey).value_or(true);
  alerts_ = prefs.getDataBool(PosSoundPrefs::kAlertsKey).value_or(true);
  print_ = prefs.getDataBool(PosSoundPrefs::kPrintKey).value_or(true);
  newOrderChime_ = prefs.getDataBool(PosSoundPrefs::kNewOrderChimeKey).value_or(true);
  volume_ = PosSoundPrefs::clampVolume(soundPrefNumber(prefs, PosSoundPrefs::kVolumeKey));
  parts_.quickMute.restore();
  initPlayers();
  co_return;
}

void PosSoundService::initPlayers()
{
  try {
    // Read once here, so that no sound touches the disk when it plays; a
    // file missing or unreadable leaves its sound silent.
    for (const QString& name : tone_writer::assetNames()) {
      QFile file(parts_.assetFolder + QLatin1Char('/') + name + QStringLiteral(".wav"));
      if (file.open(QIODevice::ReadOnly)) assets_.insert(name, file.readAll());
    }
    // The first question loads the platform's audio backend: asked here,
    // not at the first key press.
    (void)parts_.audio.hasDevice();
    if (!tap_.player) tap_.player = parts_.audio.makePlayer(SoundUse::effects);
    if (!order_.player) order_.player = parts_.audio.makePlayer(SoundUse::effects);
    if (!alert_.player) alert_.player = parts_.audio.makePlayer(SoundUse::alarm);
    // One missing player keeps the whole service not ready, even when the other two were made.
    if (!tap_.player || !order_.player || !alert_.player) return;
    ready_ = true;
    parts_.pinTones.warmUp();
  } catch (...) {
    // ready_ may already be true when warmUp() throws, so it is taken back here and the effects
    // stay silent too.
    ready_ = false;
    reportCaught(u"preparing the till's sound players");
  }
}

bool PosSoundService::quickMuted() const { return parts_.quickMute.isMuted(); }

bool PosSoundService::categoryEnabled(PosSoundCategory category) const
{
  switch (category) {
    case PosSoundCategory::taps: return taps_;
    case PosSoundCategory::orders: return orders_;
    case PosSoundCategory::alerts: break;
  }
  return alerts_;
}

bool PosSoundService::categoryAllowed(PosSoundCategory category) const
{
  // The category's own switch keeps its value while the master switch or the quick mute overrides
  // it, so categoryEnabled() can still be true here.
  if (!master_ || quickMuted()) return false;
  return categoryEnabled(category);
}

void PosSoundService::play(Slot& slot, const QString& asset)
{
  // The device is asked for at each sound, so an output plugged in later is used without a new
  // init().
  if (!ready_ || !slot.player || !parts_.audio.hasDevice()) return;
  try {
    // The slot remembers its loaded clip, so repeated clicks skip setSource(). The name is cleared
    // before loading and set only after success; a failed load is therefore tried again next time
    // instead of replaying the wrong clip. A slot has one player, so a new sound replaces one
    // still playing there.
    if (slot.source != asset) {
      const auto it = assets_.constFind(asset);
      slot.source.clear();
      if (it == assets_.constEnd() || !slot.player->setSource({asset, *it})) return;
      slot.source = asset;
    }
    // Set before each sound, which is how a changed volume reaches the three players.
    slot.player->setVolume(volume_);
    slot.player->restart();
  } catch (...) {
    reportCaught(u"playing a till sound");
  }
}

void PosSoundService::playClick()
{
  ++clicks_;
  if (categoryAllowed(PosSoundCategory::taps)) play(tap_, QStringLiteral("tap_click"));
}

void PosSoundService::playCartAdd()
{
  ++cartAdds_;
  if (categoryAllowed(PosSoundCategory::taps)) play(tap_, QStringLiteral("tap_click"));
}

void PosSoundService::playOrderPlaced()
{
  ++ordersPlaced_;
  if (categoryAllowed(PosSoundCategory::orders)) play(order_, QStringLiteral("order_chime"));
}

void PosSoundService::playErrorToast()
{
  ++errorToasts_;
  // Checked before the limiter, so a toast silenced by a switch does not use up the 3 s gap and
  // the next allowed one can still sound.
  if (!ready_ || !alert_.player || !categoryAllowed(PosSoundCategory::alerts)) return;
  if (!errorToastLimiter_) errorToastLimiter_.emplace(kErrorSoundGapMs);
  if (errorToastLimiter_->tryConsume()) play(alert_, QStringLiteral("error_blip"));
}

void PosSoundService::playInvoicePrinted()
{
  ++invoicesPrinted_;
  if (master_ && print_ && !quickMuted()) play(order_, QStringLiteral("tap_tick"));
}

void PosSoundService::playScanHit()
{
  ++scanHits_;
  if (categoryAllowed(PosSoundCategory::taps)) play(alert_, QStringLiteral("tap_tick"));
}

void PosSoundService::playScanMiss()
{
  ++scanMisses_;
  if (categoryAllowed(PosSoundCategory::alerts)) play(alert_, QStringLiteral("error_blip"));
}

void PosSoundService::playTableSelect()
{
  ++tableSelects_;
  if (categoryAllowed(PosSoundCategory::taps)) play(tap_, QStringLiteral("tap_tick"));
}

void PosSoundService::playCustomerArrived()
{
  if (categoryAllowed(PosSoundCategory::alerts)) play(alert_, QStringLiteral("online_order_alert"));
}

void PosSoundService::playPaymentSuccess()
{
  if (categoryAllowed(PosSoundCategory::orders)) play(order_, QStringLiteral("payment_success"));
}

void PosSoundService::playPaymentFailed()
{
  if (categoryAllowed(PosSoundCategory::alerts)) play(alert_, QStringLiteral("payment_failed"));
}

// Skips the switches, but play() still needs a ready service and an output device.
void PosSoundService::playTestSound() { play(order_, QStringLiteral("order_chime")); }

// Only the new-order switch and the quick mute silence an incoming order.
void PosSoundService::ringAlert()
{
  if (!quickMuted()) play(alert_, QStringLiteral("online_order_alert"));
}

// Tested when an alert starts, not at each ring; setNewOrderChimeEnabled(false) therefore has to
// stop the running ones itself.
bool PosSoundService::canRingAlerts() const { return ready_ && alert_.player && newOrderChime_; }

void PosSoundService::startNewOrderAlarm()
{
  if (!canRingAlerts() || newOrderAlarmRinging()) return;
  ++alarmsStarted_;
  // At most 301 rings: one at once, then 300 at 6 s steps, the last 1,800 s (30 minutes) after the
  // start.
  alarm_ = std::make_unique<RepeatAlertController>([this] { ringAlert(); }, kAlarmPeriodMs, kAlarmMaxRepeats);
  alarm_->start();
}

void PosSoundService::stopNewOrderAlarm()
{
  if (alarm_) alarm_->acknowledge();
}

void PosSoundService::notifyNewOnlineOrder()
{
  if (!canRingAlerts()) return;
  // With orders at 0 s and 2 s, the first alert rings at 0 s only and the second at 2 s and 6 s;
  // the first one's repeat at 4 s never comes.
  if (onlineAlert_) onlineAlert_->acknowledge();
  onlineAlert_ =
      std::make_unique<RepeatAlertController>([this] { ringAlert(); }, kOnlineAlertPeriodMs, kOnlineAlertMaxRepeats);
  onlineAlert_->start();
}

void PosSoundService::acknowledgeOnlineOrder()
{
  ++onlineOrderAcks_;
  if (onlineAlert_) onlineAlert_->acknowledge();
}

QFuture<bool> PosSoundService::store(const QString& key, bool on) { return parts_.prefs.putBool(key, on); }

QFuture<bool> PosSoundService::setMasterEnabled(bool on)
{
  // The member changes before the write, so the next sound obeys it without waiting; a failed
  // write shows only in the future and does not bring the old value back.
  master_ = on;
  return store(PosSoundPrefs::kMasterKey, on);
}

QFuture<bool> PosSoundService::setCategoryEnabled(PosSoundCategory category, bool on)
{
  switch (category) {
    case PosSoundCategory::taps: taps_ = on; break;
    case PosSoundCategory::orders: orders_ = on; break;
    case PosSoundCategory::alerts: alerts_ = on; break;
  }
  return store(soundCategoryKey(category), on);
}

QFuture<bool> PosSoundService::setPrintEnabled(bool on)
{
  print_ = on;
  return store(PosSoundPrefs::kPrintKey, on);
}

QFuture<bool> PosSoundService::setNewOrderChimeEnabled(bool on)
{
  if (!on) {
    stopNewOrderAlarm();
    if (onlineAlert_) onlineAlert_->acknowledge();
  }
  newOrderChime_ = on;
  return store(PosSoundPrefs::kNewOrderChimeKey, on);
}

QFuture<bool> PosSoundService::setVolume(double volume)
{
  // The clamped value is both used and stored: 0 becomes 0.1, so the volume alone cannot silence
  // the till, and 1.4 becomes 1.0.
  volume_ = PosSoundPrefs::clampVolume(volume);
  return parts_.prefs.putDouble(PosSoundPrefs::kVolumeKey, volume_);
}

}  // namespace vel

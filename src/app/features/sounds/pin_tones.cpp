/*
 * Builds the PIN pad's tones in memory and plays one per key press. warmUp() fills a table of
 * players by key, and play() looks the key up there, falling back to warmUp() or the system click
 * when it has no player. load_ lets the preparation run only once, even after a failure.
 */
#include "features/sounds/pin_tones.h"

#include <stdexcept>

#include "core/observability/report_caught.h"
#include "features/sounds/tone_writer.h"

namespace vel {
namespace {

const QString& pinTickKey()
{
  static const QString key = QStringLiteral("tick");
  return key;
}

// ASCII digits only: "12", an empty key or an Arabic-Indic digit gets the tick.
bool isPinDigit(const QString& key) { return key.size() == 1 && key.at(0) >= u'0' && key.at(0) <= u'9'; }

}  // namespace

QByteArray PinTones::digitWav() { return tone_writer::wav(tone_writer::dtmfSamples(kDigitLow, kDigitHigh)); }

QByteArray PinTones::tickWav() { return tone_writer::wav(tone_writer::tickSamples()); }

void PinTones::warmUp()
{
  if (load_ != Load::notLoaded) return;
  // Set before the work, so that a nested call returns at once.
  load_ = Load::loaded;
  try {
    // Every digit plays the same bytes: made once, shared by ten players.
    const QByteArray digit = digitWav();
    for (const char d : QByteArrayLiteral("1234567890")) {
      const QString key(QChar::fromLatin1(d));
      std::shared_ptr<SoundPlayer> player = audio_.makePlayer(SoundUse::keys);
      if (!player || !player->setSource({QStringLiteral("pin-") + key, digit})) throw std::runtime_error("pin tone");
      player->setVolume(kVolume);
      players_.insert(key, std::move(player));
    }
    std::shared_ptr<SoundPlayer> tick = audio_.makePlayer(SoundUse::keys);
    if (!tick || !tick->setSource({QStringLiteral("pin-tick"), tickWav()})) throw std::runtime_error("pin tick");
    tick->setVolume(kVolume);
    players_.insert(pinTickKey(), std::move(tick));
  } catch (...) {
    // The players made before the failure stay usable.
    load_ = Load::failed;
    reportCaught(u"preparing the PIN pad's tones");
  }
}

void PinTones::play(const QString& key)
{
  const auto it = players_.constFind(isPinDigit(key) ? key : pinTickKey());
  if (it == players_.constEnd()) {
    warmUp();
    // Reached for keys without a player: if preparing "5" failed, "1" to "4" still play their
    // tone, while the later digits and the tick click.
    if (load_ == Load::failed && audio_.hasDevice()) audio_.systemClick();
    return;
  }
  if (!audio_.hasDevice()) return;
  try {
    (*it)->restart();
  } catch (...) {
    reportCaught(u"playing a PIN pad tone");
  }
}

}  // namespace vel

/*
 * Turns the state of the quick mute into the button's icon and texts, and passes taps and long
 * presses back to it. A change in the mute reaches muteChanged(), which sets the ticker before
 * emitting changed(), so the view reads a matching state. During a timed mute the ticker emits
 * changed() each second to move the countdown. Muting for good goes through runLongPress(), which
 * waits for the manager gate.
 */
#include "features/sounds/quick_sound_button.h"

#include <QCoroTask>

#include <algorithm>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"

namespace vel {

QString quickMuteCountdown(qint64 untilMs, qint64 nowMs)
{
  // With 545,900 ms left this is 545 whole seconds, shown as 9:05; a time already past gives 0:00.
  const qint64 seconds = std::max<qint64>(0, (untilMs - nowMs) / 1000);
  return QString::number(seconds / 60) + QLatin1Char(':') +
         QString::number(seconds % 60).rightJustified(2, QLatin1Char('0'));
}

QuickSoundModel::QuickSoundModel(QObject* parent) : QObject(parent)
{
  ticker_.setInterval(1000);
  connect(&ticker_, &ClockTimer::timeout, this, [this] {
    // Each tick moves the countdown; the end of the mute stops it.
    if (!muted()) ticker_.stop();
    emit changed();
  });
  connect(&I18n::instance(), &I18n::revisionChanged, this, &QuickSoundModel::changed);
}

void QuickSoundModel::setMuteObject(QObject* mute)
{
  auto* typed = qobject_cast<PosQuickMute*>(mute);
  // An object of another type casts to null and counts as having no mute.
  if (typed == mute_) return;
  disconnect(muteConnection_);
  mute_ = typed;
  // A note already there when the button appears has been told before.
  noteShown_ = typed ? typed->remoteNoteAtMs() : std::nullopt;
  if (typed) muteConnection_ = connect(typed, &PosQuickMute::changed, this, &QuickSoundModel::muteChanged);
  syncTicker();
  emit changed();
}

void QuickSoundModel::setGateObject(QObject* gate)
{
  auto* typed = qobject_cast<QuickMuteGate*>(gate);
  if (typed == gate_) return;
  gate_ = typed;
  emit changed();
}

void QuickSoundModel::muteChanged()
{
  syncTicker();
  emit changed();
  const std::optional<qint64> note = mute_ ? mute_->remoteNoteAtMs() : std::nullopt;
  // The time of the note identifies it, so further changes carrying the same note do not announce
  // it again.
  if (note && note != noteShown_) {
    noteShown_ = note;
    emit noteArrived();
  }
}

void QuickSoundModel::syncTicker()
{
  if (timed()) {
    // A running ticker is left alone; starting it again at each change would delay the next tick.
    if (!ticker_.isActive()) ticker_.start();
  } else {
    ticker_.stop();
  }
}

QString QuickSoundModel::icon() const
{
  if (mutedForGood()) return QStringLiteral("mute_forever");
  if (muted()) return QStringLiteral("bell");
  return QStringLiteral("speaker");
}

QString QuickSoundModel::subLabel() const
{
  if (mutedForGood()) return translate(QStringLiteral("quickSound.always"));
  if (timed()) return quickMuteCountdown(*mute_->untilMs(), Clock::nowMs());
  return {};
}

QString QuickSoundModel::label() const
{
  QString out;
  if (mutedForGood()) out = translate(QStringLiteral("quickSound.mutedForGood"));
  else if (timed()) out = translate(QStringLiteral("quickSound.mutedPrefix")) + subLabel();
  else out = translate(QStringLiteral("quickSound.sound"));
  if (!noteText().isEmpty())
    out += QStringLiteral(" · ") + translate(QStringLiteral("quickSound.remoteNote"));
  return out;
}

QString QuickSoundModel::hint() const { return translate(QStringLiteral("quickSound.hint")); }

QString QuickSoundModel::noteText() const
{
  if (!mute_ || !mute_->remoteNoteAtMs() || muted()) return {};
  return translate(QStringLiteral("quickSound.soundOn"));
}

void QuickSoundModel::tap()
{
  if (mute_) mute_->tap();
}

namespace {

QCoro::Task<void> quickSoundLongPressGuarded(QPointer<QuickSoundModel> model)
{
  try {
    // The model is held weakly, and exceptions end in this function because longPress() drops the
    // task and nobody could catch them.
    if (model) co_await model->runLongPress();
  } catch (...) {
    reportCaught(u"muting the sounds for good");
  }
}

}  // namespace

void QuickSoundModel::longPress() { quickSoundLongPressGuarded(this); }

QCoro::Task<void> QuickSoundModel::runLongPress()
{
  if (!mute_) co_return;
  // Turning the sound back on needs no approval, so this comes before the busy check and the gate.
  if (mute_->isForever()) {
    mute_->resume();
    co_return;
  }
  if (busy_) co_return;
  // The model, gate or mute may be destroyed while the manager is being asked; weak pointers let
  // the code after the wait notice it.
  QPointer<QuickSoundModel> self(this);
  QPointer<QuickMuteGate> gate = gate_;
  busy_ = true;
  emit changed();
  bool granted = false;
  try {
    const QString titleAr = QStringLiteral("صامت دايماً (صوت الطلبات الجديدة كمان)");
    const QString titleEn = QStringLiteral("Mute for good (new-order sound too)");
    // Without a gate, granted stays false and nothing is muted.
    if (gate) granted = co_await gate->requireManager(titleAr, titleEn);
  } catch (...) {
    if (self) {
      // Left set, busy_ would block later requests to mute for good.
      self->busy_ = false;
      emit self->changed();
    }
    throw;
  }
  if (!self) co_return;
  busy_ = false;
  if (granted && mute_) mute_->muteForever();
  emit changed();
}

}  // namespace vel

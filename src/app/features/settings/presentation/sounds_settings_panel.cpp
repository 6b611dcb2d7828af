/*
 * Nothing about the sounds is cached here: the getters ask the till's sound service, the setters
 * write to it, and `changed` then makes the bound properties read again. Turning the new-order
 * sound off is the one slow path, a coroutine that waits for a manager while `busy_` holds off
 * further switching. Without a till the setters do nothing and the getters give fallbacks.
 */
#include "features/settings/presentation/sounds_settings_panel.h"

#include <QCoroFuture>
#include <QCoroTask>

#include <algorithm>
#include <cmath>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "features/settings/domain/settings_rows.h"
#include "features/sounds/pos_sound_service.h"

namespace vel {

namespace {

bool soundsPanelArabic() { return settingsArabic(I18n::instance().locale()); }

}  // namespace

SoundsSettingsPanel::SoundsSettingsPanel(QObject* parent) : QObject(parent)
{
  // The inline texts follow the interface's language.
  connect(&I18n::instance(), &I18n::localeChanged, this, &SoundsSettingsPanel::changed);
}

void SoundsSettingsPanel::setTill(SettingsPagePorts* till)
{
  if (till_ == till) return;
  till_ = till;
  emit changed();
}

// With no till the switches read as off and the volume as full, so bindings can be evaluated
// before `setTill`.
bool SoundsSettingsPanel::chime() const { return till_ && till_->sounds().newOrderChimeEnabled(); }
bool SoundsSettingsPanel::master() const { return till_ && till_->sounds().masterEnabled(); }
bool SoundsSettingsPanel::taps() const { return till_ && till_->sounds().categoryEnabled(PosSoundCategory::taps); }
bool SoundsSettingsPanel::orders() const { return till_ && till_->sounds().categoryEnabled(PosSoundCategory::orders); }
bool SoundsSettingsPanel::alerts() const { return till_ && till_->sounds().categoryEnabled(PosSoundCategory::alerts); }
bool SoundsSettingsPanel::print() const { return till_ && till_->sounds().printEnabled(); }
double SoundsSettingsPanel::volume() const { return till_ ? till_->sounds().volume() : 1.0; }

QString SoundsSettingsPanel::volumeText(double volume)
{
  // Rounded, not cut: 0.29 * 100 comes out just under 29 in floating point and would otherwise
  // show as 28%.
  return QString::number(std::lround(volume * 100)) + QLatin1Char('%');
}

QString SoundsSettingsPanel::chimeTitle() const
{
  return soundsPanelArabic() ? QString::fromUtf16(u"صوت الطلبات الجديدة") : QStringLiteral("New-order sound");
}

QString SoundsSettingsPanel::chimeLine() const
{
  if (chime())
    return soundsPanelArabic() ? QString::fromUtf16(u"بيرن مع كل طلب أونلاين أو تطبيق، حتى لو باقي الأصوات مقفولة")
                               : QStringLiteral("Rings for every online/app order, even with other sounds off");
  return soundsPanelArabic() ? QString::fromUtf16(u"مقفول: الطلبات الجديدة مش هترن")
                             : QStringLiteral("Off: new orders will not ring");
}

QString SoundsSettingsPanel::masterLine() const
{
  return soundsPanelArabic()
             ? QString::fromUtf16(u"أصوات الأزرار والتنبيهات (صوت الطلبات الجديدة ليه زرار لوحده فوق)")
             : QStringLiteral("Tap and alert sounds (the new-order sound has its own switch above)");
}

void SoundsSettingsPanel::setChime(bool on)
{
  // While the manager is being asked, switching on is ignored as well as switching off.
  if (!till_ || busy_) return;
  switchChime(on);
}

QCoro::Task<void> SoundsSettingsPanel::switchChime(bool on)
{
  // Both can be destroyed while the coroutine is suspended, so they are held as guarded pointers
  // in its frame and checked again before members are used.
  const QPointer<SoundsSettingsPanel> self(this);
  const QPointer<SettingsPagePorts> till = till_;
  // Only switching off needs approval; switching on goes straight to storing.
  if (!on) {
    busy_ = true;
    emit changed();
    ManagerGateAsk ask;
    ask.titleAr = QString::fromUtf16(u"قفل صوت الطلبات الجديدة");
    ask.titleEn = QStringLiteral("Turn off the new-order sound");
    // Stays false if the ask throws, so a failed dialog counts as a refusal.
    bool approved = false;
    try {
      approved = co_await till->requireManager(std::move(ask));
    } catch (...) {
      reportCaught(u"asking a manager to turn the new-order sound off");
    }
    if (!self || !till) co_return;
    busy_ = false;
    if (!approved) {
      // The switch goes back to the sound in force.
      emit changed();
      co_return;
    }
  }
  try {
    co_await till->sounds().setNewOrderChimeEnabled(on);
  } catch (...) {
    reportCaught(u"storing the new-order sound");
  }
  // Sent after a failed store too, so the switch shows what the service holds.
  if (self) emit changed();
}

void SoundsSettingsPanel::setMaster(bool on)
{
  if (!till_) return;
  till_->sounds().setMasterEnabled(on);
  emit changed();
}

void SoundsSettingsPanel::setCategory(const QString& category, bool on)
{
  // The categories can be changed only while the master switch is on; an unknown name changes
  // nothing.
  if (!till_ || !master()) return;
  if (category == u"taps") till_->sounds().setCategoryEnabled(PosSoundCategory::taps, on);
  else if (category == u"orders") till_->sounds().setCategoryEnabled(PosSoundCategory::orders, on);
  else if (category == u"alerts") till_->sounds().setCategoryEnabled(PosSoundCategory::alerts, on);
  emit changed();
}

void SoundsSettingsPanel::setPrint(bool on)
{
  if (!till_ || !master()) return;
  till_->sounds().setPrintEnabled(on);
  emit changed();
}

void SoundsSettingsPanel::setVolume(double volume)
{
  // NaN has to be stopped here, since `std::clamp` would let it through. The volume stays
  // adjustable with the master off as long as the new-order sound is on.
  if (!till_ || !volumeEnabled() || !std::isfinite(volume)) return;
  // 0.47 becomes 4.7, rounds to 5 and gives 0.5; 0.02 rounds to 0 and is raised to 0.1, so the
  // slider can't mute.
  const double stepped = std::clamp(std::round(volume * 10) / 10, 0.1, 1.0);
  till_->sounds().setVolume(stepped);
  emit changed();
}

void SoundsSettingsPanel::test()
{
  if (till_) till_->sounds().playTestSound();
}

}  // namespace vel

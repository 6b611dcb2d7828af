/*
 * Feeds a settings row from a LanHub: the getters work out their texts from the hub's state at
 * each read, while the screen list is built ahead by redraw() and held in a model. Hub changes, a
 * 5 s clock and a language change all end in redraw(), whose changed() makes QML read the getters
 * again. toggle() and rotateNow() share busy_, so neither starts while the other is under way. The
 * outcome of a rotation stays in rotated_ and rotateFailed_, which hint() and rotateError() turn
 * into text.
 */
#include "features/settings/presentation/lan_link_settings_row.h"

#include <algorithm>

#include "core/i18n/app_i18n.h"
#include "core/i18n/time_text.h"
#include "core/time/clock.h"

namespace vel {

namespace {

QString lanRowText(const char* key, const QStringList& args = {})
{
  return translateArabicOrEnglish(isArabicUi(), QString::fromLatin1(key), args);
}

}  // namespace

QString lanLinkCodeText(const std::optional<QString>& code)
{
  // A missing code becomes six dashes so that it is grouped like a real one: "------" reads "---
  // ---", and "482913" reads "482 913".
  const QString c = code.value_or(QStringLiteral("------"));
  if (c.size() != 6) return c;
  return c.left(3) + u' ' + c.mid(3);
}

QString lanLinkSeenAge(const QDateTime& seen, const QDateTime& now, bool arabic)
{
  const qint64 secs = std::max<qint64>(0, seen.secsTo(now));
  // Whole-number division drops the rest: 59 s is still told in seconds, 60 to 119 s read as 1
  // minute, 3,599 s as 59 minutes, and from 3,600 s on the clock time is shown.
  if (secs < 60) return translateArabicOrEnglish(arabic, QStringLiteral("settings.lanLink.ageSeconds"), {QString::number(secs)});
  if (secs < 3'600)
    return translateArabicOrEnglish(arabic, QStringLiteral("settings.lanLink.ageMinutes"), {QString::number(secs / 60)});
  return localTimeText(seen, QStringLiteral("HH:mm"), QStringLiteral("en"));
}

std::vector<LanLinkScreenLine> lanLinkScreenLines(const QList<LanKdsDevice>& devices, const QDateTime& now,
                                                  bool arabic)
{
  QList<LanKdsDevice> sorted = devices;
  // Stable, so screens last heard from at the same moment keep the order they came in, and with it
  // their numbers.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const LanKdsDevice& a, const LanKdsDevice& b) { return a.lastSeen > b.lastSeen; });
  std::vector<LanLinkScreenLine> out;
  for (qsizetype i = 0; i < sorted.size() && i < LanLinkSettingsRow::kMaxScreens; ++i) {
    const LanKdsDevice& d = sorted.at(i);
    LanLinkScreenLine line;
    line.id = d.id;
    line.title = translateArabicOrEnglish(arabic, QStringLiteral("settings.lanLink.screen")) + QString::number(i + 1);
    const QString name = d.name.trimmed();
    // The isolates keep a name's own direction from reordering the line.
    if (!name.isEmpty() && name != d.id)
      line.title += QStringLiteral("  ") + QChar(0x2066) + name + QChar(0x2069);
    line.age = translateArabicOrEnglish(arabic, QStringLiteral("settings.lanLink.lastSeen")) + u' ' +
               lanLinkSeenAge(d.lastSeen, now, arabic);
    // Both ends count in whole seconds: 30 s ago is still fresh, 31 s is not, and a sighting ahead
    // of `now` is fresh.
    line.fresh = std::max<qint64>(0, d.lastSeen.secsTo(now)) <= LanLinkSettingsRow::kFreshSecs;
    out.push_back(std::move(line));
  }
  return out;
}

LanLinkSettingsRow::LanLinkSettingsRow(QObject* parent)
    : QObject(parent),
      redraw_(new ClockTimer(this)),
      screens_(std::make_unique<ListModel<LanLinkScreenLine>>(
          [](const LanLinkScreenLine& l) { return l.id; },
          std::vector<ListModel<LanLinkScreenLine>::Role>{
              {"title", [](const LanLinkScreenLine& l) { return QVariant(l.title); }},
              {"age", [](const LanLinkScreenLine& l) { return QVariant(l.age); }},
              {"fresh", [](const LanLinkScreenLine& l) { return QVariant(l.fresh); }},
          }))
{
  redraw_->setInterval(kRedrawMs);
  connect(redraw_, &ClockTimer::timeout, this, &LanLinkSettingsRow::redraw);
  // The lines hold finished, translated text, so a new language needs them built again, not just a
  // signal.
  connect(&I18n::instance(), &I18n::revisionChanged, this, &LanLinkSettingsRow::redraw);
}

LanLinkSettingsRow::~LanLinkSettingsRow() = default;

void LanLinkSettingsRow::setHub(LanHub* hub)
{
  if (hub_ == hub) return;
  // The old hub is let go before the new one is followed, or its changes would go on redrawing
  // this row.
  disconnect(follows_);
  hub_ = hub;
  if (hub) follows_ = connect(hub, &LanHub::stateChanged, this, &LanLinkSettingsRow::redraw);
  redraw();
}

void LanLinkSettingsRow::redraw()
{
  const bool on = enabled();
  // A running timer is left alone, so redraws set off by the hub do not disturb its beat. With the
  // link off it stops and the list is emptied.
  if (on && !redraw_->isActive()) redraw_->start();
  else if (!on) redraw_->stop();
  screens_->replace(on ? lanLinkScreenLines(hub_->state().devices, Clock::now(), isArabicUi())
                       : std::vector<LanLinkScreenLine>{});
  emit changed();
}

QString LanLinkSettingsRow::problem() const
{
  if (!enabled()) return QString();
  // No default branch, so a compiler can point out a phase added later; the return after the
  // switch covers a value outside the list.
  switch (hub_->state().phase) {
    case LanHubPhase::portBusy: return lanRowText("settings.lanLink.portBusy", {QString::number(hub_->servingPort())});
    case LanHubPhase::noStore: return lanRowText("settings.lanLink.noStore");
    case LanHubPhase::error: return lanRowText("settings.lanLink.error");
    case LanHubPhase::off:
    case LanHubPhase::starting:
    case LanHubPhase::running: return QString();
  }
  return QString();
}

QString LanLinkSettingsRow::code() const { return lanLinkCodeText(hub_ ? hub_->state().code : std::nullopt); }

QString LanLinkSettingsRow::hint() const
{
  return lanRowText(rotated_ ? "settings.lanLink.hintRotated" : "settings.lanLink.hint");
}

QString LanLinkSettingsRow::rotateError() const
{
  return rotateFailed_ ? lanRowText("settings.lanLink.rotateFailed") : QString();
}

QString LanLinkSettingsRow::address() const
{
  if (!hub_ || !hub_->state().ip) return QString();
  return *hub_->state().ip + u':' + QString::number(hub_->servingPort());
}

void LanLinkSettingsRow::toggle(bool on)
{
  if (!hub_ || busy_) return;
  busy_ = true;
  emit changed();
  hub_->setEnabled(on);
  busy_ = false;
  emit changed();
}

QCoro::Task<void> LanLinkSettingsRow::rotateNow()
{
  if (!hub_ || busy_) co_return;
  // The row can be destroyed while the hub makes the code, so after the wait its members are
  // touched only if this pointer still holds.
  QPointer<LanLinkSettingsRow> self(this);
  busy_ = true;
  rotateFailed_ = false;
  emit changed();
  const bool made = co_await hub_->rotateCode();
  if (!self) co_return;
  busy_ = false;
  // The screens keep the code they were given when no new one was made, so
  // the first hint still holds.
  rotated_ = rotated_ || made;
  // A success followed by a failure leaves both flags set: the hint keeps its rotated text while
  // the error shows beside it.
  rotateFailed_ = !made;
  emit changed();
}

}  // namespace vel

/*
 * Turns the hub's state into the texts and flags the QML row binds to. The getters read the hub
 * afresh on each call, and one signal, changed(), tells QML to read them all again. It fires when
 * the hub's state changes, when another hub is set and when the language changes. Without a hub
 * the getters fall back to off, muted or empty values.
 */
#include "features/lan_link/presentation/lan_link_row.h"

#include "core/i18n/app_i18n.h"

namespace vel {

namespace {

// The UI's language decides: English for an English UI, else Arabic.
QString lanLinkText(const char* key, const QStringList& args = {})
{
  return translateArabicOrEnglish(isArabicUi(), QString::fromLatin1(key), args);
}

}  // namespace

LanLinkRowModel::LanLinkRowModel(QObject* parent) : QObject(parent)
{
  // The rows hold translated ages of their own, which changed() does not reach, so the list is
  // told separately.
  language_ = connect(&I18n::instance(), &I18n::revisionChanged, this, [this] {
    screens_.retranslate();
    emit changed();
  });
}

void LanLinkRowModel::setHub(LanHub* hub)
{
  if (hub_ == hub) return;
  // The old hub must be let go first, or its changes would go on refreshing this row.
  disconnect(follows_);
  hub_ = hub;
  if (hub) follows_ = connect(hub, &LanHub::stateChanged, this, &LanLinkRowModel::refresh);
  refresh();
}

void LanLinkRowModel::refresh()
{
  // Without a hub an empty list is shown, which also stops the age timer.
  screens_.show(hub_ ? hub_->state().devices : QList<LanKdsDevice>{});
  emit changed();
}

QString LanLinkRowModel::screensLine() const
{
  const qsizetype n = hub_ ? hub_->state().devices.size() : 0;
  if (n == 0) return lanLinkText("lanLink.screens.none");
  return lanLinkText("lanLink.screens.count", {QString::number(n)});
}

bool LanLinkRowModel::enabled() const { return hub_ && hub_->state().enabled; }

QString LanLinkRowModel::phase() const
{
  return hub_ ? lanHubPhaseName(hub_->state().phase) : lanHubPhaseName(LanHubPhase::off);
}

QString LanLinkRowModel::word() const
{
  if (!enabled()) return lanLinkText("lanLink.word.off");
  // The key is built from the phase name, so portBusy looks up lanLink.word.portBusy; each phase
  // name needs its own translation.
  return translateArabicOrEnglish(isArabicUi(), QStringLiteral("lanLink.word.") + phase());
}

QString LanLinkRowModel::tone() const
{
  if (!hub_ || !enabled()) return QStringLiteral("muted");
  switch (hub_->state().phase) {
    case LanHubPhase::running: return QStringLiteral("ok");
    case LanHubPhase::portBusy:
    case LanHubPhase::noStore:
    case LanHubPhase::error: return QStringLiteral("bad");
    case LanHubPhase::off:
    case LanHubPhase::starting: return QStringLiteral("muted");
  }
  return QStringLiteral("muted");
}

QString LanLinkRowModel::line() const
{
  if (!hub_) return QString();
  if (!enabled()) return lanLinkText("lanLink.line.disabled");
  switch (hub_->state().phase) {
    case LanHubPhase::portBusy:
      return lanLinkText("lanLink.line.portBusy", {QString::number(hub_->servingPort())});
    case LanHubPhase::noStore: return lanLinkText("lanLink.line.noStore");
    case LanHubPhase::error: return lanLinkText("lanLink.line.error");
    // The link is switched on here, since the disabled case returned earlier, so an off phase is
    // worded as signed out.
    case LanHubPhase::off: return lanLinkText("lanLink.line.signedOut");
    case LanHubPhase::running:
    case LanHubPhase::starting: return QString();
  }
  return QString();
}

QString LanLinkRowModel::code() const
{
  if (!hub_ || !hub_->state().code) return QString();
  const QString& c = *hub_->state().code;
  // For example, 123456 becomes 123 456.
  return c.left(3) + u' ' + c.mid(3);
}

QString LanLinkRowModel::address() const
{
  if (!hub_) return QString();
  const auto& ip = hub_->state().ip;
  if (!ip) return lanLinkText("lanLink.noAddress");
  return lanLinkText("lanLink.address", {*ip + u':' + QString::number(hub_->servingPort())});
}

bool LanLinkRowModel::canRotate() const { return hub_ && hub_->state().code.has_value(); }

void LanLinkRowModel::setOn(bool on)
{
  if (hub_) hub_->setEnabled(on);
}

void LanLinkRowModel::rotate()
{
  if (hub_) hub_->rotateCode();
}

}  // namespace vel

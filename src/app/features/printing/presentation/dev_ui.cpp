/*
 * Words printers for people: raw names lose their network details, and roles and transports become
 * text keys that t() translates for the current screen. A profile's roles are first reduced to one
 * word, which printerTitle and printerPurpose both append to their key, so a title and its purpose
 * agree.
 */
#include "features/printing/presentation/dev_ui.h"

#include <QtCore/QRegularExpression>

#include "core/i18n/app_i18n.h"

namespace vel {

QString DevUi::t(const QString& key, const QStringList& args) { return translateOnScreen(isArabicUi(), key, args); }

bool DevUi::en() { return !isArabicUi(); }

std::set<PrinterRole> DevUi::rolesOf(const PrinterProfile& p)
{
  // An empty set counts as no set: the single role stands in, so the result has at least one role.
  if (p.roles && !p.roles->empty()) return std::set<PrinterRole>(p.roles->begin(), p.roles->end());
  return {p.role};
}

QString DevUi::clean(const std::optional<QString>& text)
{
  QString s = text.value_or(QString());
  static const QRegularExpression address(QStringLiteral(R"(\b\d{1,3}(?:\.\d{1,3}){3}\b(?::\d+)?)"));
  static const QRegularExpression words(QStringLiteral(R"(\b(?:LAN|lan|TCP|tcp|IP)\b)"));
  static const QRegularExpression edges(QStringLiteral(R"(^[\s·:\-]+|[\s·:\-]+$)"));
  s.remove(address);
  s.remove(words);
  // Runs last, because the removals above leave separators behind: "Kitchen · TCP" becomes
  // "Kitchen · " and then "Kitchen".
  s.remove(edges);
  return s.trimmed();
}

QString DevUi::plainName(const PrinterProfile& p)
{
  const QString name = clean(p.name);
  // A name made up only of an address or transport words cleans to nothing, so the model is shown
  // instead.
  return name.isEmpty() ? clean(p.model) : name;
}

QString DevUi::connectionWord(PrinterTransport t)
{
  switch (t) {
    case PrinterTransport::bluetooth: return DevUi::t(QStringLiteral("devUi.link.bluetooth"));
    case PrinterTransport::network: return DevUi::t(QStringLiteral("devUi.link.network"));
    case PrinterTransport::system: return DevUi::t(QStringLiteral("devUi.link.system"));
    case PrinterTransport::usb: return DevUi::t(QStringLiteral("devUi.link.usb"));
  }
  return {};
}

namespace {

QString devRoleWord(const PrinterProfile& p)
{
  const std::set<PrinterRole> r = DevUi::rolesOf(p);
  // The pair is tested before its single roles, which would otherwise hide it. A receipt printer
  // that also serves the bar reads as "receipt".
  if (r.count(PrinterRole::receipt) && r.count(PrinterRole::kitchen)) return QStringLiteral("receiptKitchen");
  if (r.count(PrinterRole::receipt)) return QStringLiteral("receipt");
  if (r.count(PrinterRole::kitchen)) return QStringLiteral("kitchen");
  if (r.count(PrinterRole::bar)) return QStringLiteral("bar");
  return QStringLiteral("label");
}

}  // namespace

QString DevUi::printerTitle(const PrinterProfile& p) { return t(QStringLiteral("devUi.title.") + devRoleWord(p)); }

QString DevUi::printerPurpose(const PrinterProfile& p) { return t(QStringLiteral("devUi.purpose.") + devRoleWord(p)); }

}  // namespace vel

#pragma once
// What every device screen shares: a text in the screen's language (Arabic
// on an Arabic screen, else the language's own, else English), a printer profile's roles, a printer's name
// without its address and transport words, and the words for a printer's
// link, title and purpose.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <set>

#include "features/printing/models/printer_profile.h"

namespace vel {

struct DevUi {
  // The text of `key` in the screen's language, English where it has none.
  static QString t(const QString& key, const QStringList& args = {});
  static bool en();
  static std::set<PrinterRole> rolesOf(const PrinterProfile& p);
  // Without IPv4 addresses (and a port after one), the words LAN, lan, TCP,
  // tcp and IP, and the blanks, dots, colons and hyphens around it.
  static QString clean(const std::optional<QString>& text);
  static QString plainName(const PrinterProfile& p);
  static QString connectionWord(PrinterTransport t);
  static QString printerTitle(const PrinterProfile& p);
  static QString printerPurpose(const PrinterProfile& p);
};

// DevUi's texts for the views.
class DevUiQml : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(DevUi)
  QML_SINGLETON

 public:
  using QObject::QObject;
  Q_INVOKABLE QString t(const QString& key, const QStringList& args = {}) const { return DevUi::t(key, args); }
};

}  // namespace vel

#pragma once
// The links the sign-in screens open in the browser (the store dashboard's
// sign-up and devices pages, the WhatsApp message to the owner). Only https
// addresses leave the till; anything else is refused before the browser is
// asked, so a bad configuration value cannot start another program.
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace vel {

class SigninLinks : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  // The store dashboard site: "VELMORA_DASHBOARD_URL" when set, else the
  // production site.
  static QString dashboardBase();
  Q_INVOKABLE static QString signupUrl();   // "/signup?src=pos"
  Q_INVOKABLE static QString devicesUrl();  // "/store/devices"
  // The WhatsApp share link carrying `message` as its "text" value.
  Q_INVOKABLE static QString whatsAppUrl(const QString& message);
  // The message to the owner in the given language, ending with the devices page.
  Q_INVOKABLE static QString ownerMessage(bool english);

  // A valid absolute https address with a host.
  static bool isAllowed(const QUrl& url);
  // Opens an allowed address in the external browser; false when it is
  // refused, or the browser could not be started or reported failure.
  Q_INVOKABLE static bool open(const QString& url);

  using Opener = std::function<bool(const QUrl&)>;
  // Tests see what would open instead of starting a browser; {} restores it.
  static void setOpenerForTesting(Opener opener);

  static SigninLinks* create(QQmlEngine*, QJSEngine*);
};

}  // namespace vel

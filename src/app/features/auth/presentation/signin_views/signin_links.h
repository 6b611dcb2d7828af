#pragma once
// The links the sign-in screens open in the browser (the store dashboard's
// sign-up and devices pages, the WhatsApp message to the owner). Only https
// addresses leave the till; anything else is refused before the browser is
// asked, so a bad configuration value cannot start another program. The
// composition root makes the till's one over the system's browser and
// registers it for QML (SigninLinks); the login model takes it as its
// `links`, and a test makes its own over an opener that records.
#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <functional>

namespace vel {

class SigninLinks : public QObject {
  Q_OBJECT

 public:
  using Opener = std::function<bool(const QUrl&)>;
  // Allowed addresses go to `opener`, which answers whether they opened.
  explicit SigninLinks(Opener opener = &SigninLinks::openInBrowser, QObject* parent = nullptr);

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
  // Opens an allowed address through the opener; false when it is refused,
  // or the opener could not open it.
  Q_INVOKABLE bool open(const QString& url) const;
  // The system's browser: false when it could not be started or reported
  // failure.
  static bool openInBrowser(const QUrl& url);

 private:
  Opener opener_;
};

}  // namespace vel

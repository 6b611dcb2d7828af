#pragma once
// The device state screen's texts and its count of kept offline orders, and
// the texts of the unblock actions and the link QR dialog.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include "features/auth/domain/sign_in_ports.h"

namespace vel {

class DeviceStateModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // "revoked", "pending" or "session".
  Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString body READ body NOTIFY changed)
  Q_PROPERTY(QString keptNote READ keptNote NOTIFY changed)
  Q_PROPERTY(int keptCount READ keptCount NOTIFY changed)
  Q_PROPERTY(bool showUnblock READ showUnblock NOTIFY changed)
  Q_PROPERTY(QString signInLabel READ signInLabel NOTIFY changed)
  Q_PROPERTY(QString announcement READ announcement NOTIFY changed)
  // The till around the sign-in (SignInPorts in QML), which counts the kept
  // orders; without it the screen counts none.
  Q_PROPERTY(vel::SignInPorts* ports READ ports WRITE setPorts)

 public:
  explicit DeviceStateModel(QObject* parent = nullptr);

  // The screen is in Arabic only for an Arabic UI.
  static QString titleFor(const QString& kind, bool arabic);
  static QString bodyFor(const QString& kind, bool arabic);
  static QString keptNoteFor(int count, bool arabic);

  SignInPorts* ports() const { return ports_; }
  void setPorts(SignInPorts* ports);
  QString kind() const { return kind_; }
  void setKind(const QString& v);
  QString title() const;
  QString body() const;
  QString keptNote() const;
  int keptCount() const { return kept_; }
  bool showUnblock() const { return kind_ == QLatin1String("pending"); }
  QString signInLabel() const;
  QString announcement() const;

  // The unblock actions and the QR dialog are in English only for an
  // English UI (Arabic otherwise). `what`: "pair", "whatsapp", "qr",
  // "qrTitle.device", "qrMessage.device", "qrTitle.signup", "qrMessage.signup",
  // "done".
  Q_INVOKABLE static QString actionText(const QString& what);

  // Counts the kept offline orders again; a failure leaves the old count.
  Q_INVOKABLE void recount();

 signals:
  void changed();

 private:
  QString kind_ = QStringLiteral("pending");
  int kept_ = 0;
  quint64 generation_ = 0;
  QPointer<SignInPorts> ports_;
};

}  // namespace vel

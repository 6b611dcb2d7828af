#pragma once
// What the session-end banner above the sign-in form shows: why the last
// session ended and how many offline orders are still kept on the device.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/session/session_end.h"

namespace vel {

class SessionEndBannerModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the sign-in screen")
  Q_PROPERTY(bool visible READ visible NOTIFY changed)
  Q_PROPERTY(QString message READ message NOTIFY changed)
  Q_PROPERTY(QString keptLine READ keptLine NOTIFY changed)
  Q_PROPERTY(int keptCount READ keptCount NOTIFY changed)
  Q_PROPERTY(QString announcement READ announcement NOTIFY changed)

 public:
  // `counter` outlives the model; without one it counts nothing.
  SessionEndBannerModel(std::optional<SessionEndReason> reason, KeptOrderCounter* counter, QObject* parent = nullptr);

  // A generic end shows the server's own message when, once sanitised as a
  // warning, it still holds Arabic letters; every other end shows the text
  // of its key.
  static QString messageFor(const SessionEndReason& reason);
  // The text of a session-end key in the UI language.
  static QString keyText(const QString& key);

  bool visible() const { return cubit_->visible(); }
  QString message() const;
  int keptCount() const { return cubit_->keptCount(); }
  QString keptLine() const;
  QString announcement() const;

  // The reason the sign-in screen took once its ports were given: the banner
  // starts over with it, shown and not yet counted.
  void setReason(std::optional<SessionEndReason> reason);

  // Counts the kept orders once (in the background); the count never brings
  // back a closed banner.
  void startCounting();
  Q_INVOKABLE void dismiss() { cubit_->dismiss(); }

 signals:
  void changed();

 private:
  KeptOrderCounter* counter_ = nullptr;
  std::unique_ptr<SessionEndBanner> cubit_;
};

}  // namespace vel

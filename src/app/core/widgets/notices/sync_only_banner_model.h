#pragma once
// Whether the sync-only banner stands above the pages: while the store is
// paused and a non-empty token is cached. Decided again whenever the pause's
// end time changes and whenever the wrapper chain asks (refresh).
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace vel {

class SyncOnlyBannerModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(QString message READ message NOTIFY changed)
  // The banner is a sticky warning notice: it takes the next notice id
  // each time it comes up.
  Q_PROPERTY(int noticeId READ noticeId NOTIFY changed)

 public:
  explicit SyncOnlyBannerModel(QObject* parent = nullptr);

  static bool shouldShow();
  bool shown() const { return shown_; }
  QString message() const { return message_; }
  int noticeId() const { return noticeId_; }
  Q_INVOKABLE void refresh();

 signals:
  void changed();

 private:
  bool shown_ = false;
  QString message_;
  int noticeId_ = 0;
};

}  // namespace vel

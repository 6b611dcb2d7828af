#pragma once
// Whether the sync-only banner stands above the pages: while the store is
// paused and a non-empty token is cached. Decided again whenever the pause's
// end time changes and whenever the wrapper chain asks (refresh). The pause
// is the root's flag and the token is read from the till's preference store,
// both given as properties; without either the banner stays down.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include "core/helpers/cache_helper.h"
#include "core/network/store_sync_only.h"

namespace vel {

class SyncOnlyBannerModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(QString message READ message NOTIFY changed)
  // The banner is a sticky warning notice: it takes the next notice id
  // each time it comes up.
  Q_PROPERTY(int noticeId READ noticeId NOTIFY changed)
  Q_PROPERTY(vel::StoreSyncOnly* syncOnly READ syncOnly WRITE setSyncOnly NOTIFY syncOnlyChanged)
  Q_PROPERTY(vel::CacheHelper* prefs READ prefs WRITE setPrefs NOTIFY prefsChanged)

 public:
  explicit SyncOnlyBannerModel(QObject* parent = nullptr);

  StoreSyncOnly* syncOnly() const { return syncOnly_; }
  void setSyncOnly(StoreSyncOnly* flag);
  CacheHelper* prefs() const { return prefs_; }
  void setPrefs(CacheHelper* prefs);

  bool shouldShow();
  bool shown() const { return shown_; }
  QString message() const { return message_; }
  int noticeId() const { return noticeId_; }
  Q_INVOKABLE void refresh();

 signals:
  void changed();
  void syncOnlyChanged();
  void prefsChanged();

 private:
  QPointer<StoreSyncOnly> syncOnly_;
  QMetaObject::Connection pauseFollow_;
  QPointer<CacheHelper> prefs_;
  bool shown_ = false;
  QString message_;
  int noticeId_ = 0;
};

}  // namespace vel

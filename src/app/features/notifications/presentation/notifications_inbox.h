#pragma once
// The inbox page's state: the rows it shows (section headers, the calm
// line, group cards and item cards) built from the notifications holder,
// the expanded groups, the 15-second reload while shown, and mark all.
// QML makes one per page and hands it the till's holder and push service.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtQml/QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include "core/state/list_model.h"
#include "core/time/clock.h"
#include "features/notifications/presentation/inbox_sections.h"

namespace vel {

class FcmService;
class NotificationsCubit;

struct InboxRow {
  QString key;
  QString kind;  // "header", "calm", "group", "item"
  QString title;
  QString subtitle;
  QString time;
  bool unread = false;
  bool expanded = false;
  bool indented = false;
  QString itemId;
  bool operator==(const InboxRow&) const = default;
};

class NotificationsInbox : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* rows READ rows CONSTANT)
  Q_PROPERTY(QString view READ view NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(bool markAllEnabled READ markAllEnabled NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool pulling READ pulling NOTIFY changed)

 public:
  static constexpr qint64 kReloadMs = 15'000;

  NotificationsInbox(NotificationsCubit& cubit, FcmService& fcm, QObject* parent = nullptr);
  ~NotificationsInbox() override;

  ListModel<InboxRow>* rows() { return &rows_; }
  // "loading", "error", "empty" or "list".
  QString view() const { return view_; }
  QString errorText() const { return errorText_; }
  bool markAllEnabled() const;
  bool busy() const { return busy_; }
  bool pulling() const { return pulling_; }

  Q_INVOKABLE void retry();
  Q_INVOKABLE void pull();
  Q_INVOKABLE void tap(const QString& key);
  Q_INVOKABLE void markAll();
  Q_INVOKABLE QString text(const QString& english, const QString& arabic) const;

  static std::vector<InboxRow> rowsFor(const InboxSections& sections, const QSet<QString>& expanded, bool arabic,
                                       const QDateTime& now);

 signals:
  void changed();

 private:
  void rebuild();
  void open(const NotificationEntity& item);
  const InboxGroup* groupOf(const QString& key) const;
  const NotificationEntity* itemOf(const QString& id) const;

  QPointer<NotificationsCubit> cubit_;
  FcmService& fcm_;
  ClockTimer reload_;
  QSet<QString> expanded_;
  InboxSections sections_;
  QString view_ = QStringLiteral("empty");
  QString errorText_;
  bool busy_ = false;
  bool pulling_ = false;
  quint64 lastForeground_ = 0;
  ListModel<InboxRow> rows_;
};

// What the inbox page makes its state from: the till's holder and push
// service. The page owns what it makes, so leaving it ends the reload.
class NotificationsInboxHost : public QObject {
  Q_OBJECT
 public:
  NotificationsInboxHost(NotificationsCubit& cubit, FcmService& fcm, QObject* parent = nullptr)
      : QObject(parent), cubit_(cubit), fcm_(fcm) {}
  Q_INVOKABLE QObject* make(QObject* owner)
  {
    auto* inbox = new NotificationsInbox(cubit_, fcm_, owner);
    // The page owns it, not the script engine.
    QQmlEngine::setObjectOwnership(inbox, QQmlEngine::CppOwnership);
    return inbox;
  }

 private:
  NotificationsCubit& cubit_;
  FcmService& fcm_;
};

}  // namespace vel

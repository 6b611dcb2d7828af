#pragma once
// What the main screen's unsynced strip and its floating sync button show
// (QML: UnsyncedQueue, the root's): the operations waiting on this device
// (the signed-in store's unsynced sales plus its risk events) as a sticky
// warning banner that cannot be dismissed, with "Sync now" while no upload
// runs; under it, or floating when nothing is unsynced, the sync status
// button with the review banner of store-less sales and the pill of sales
// queued under another store. The risk count is asked again whenever the
// upload starts or ends, the pending count changes or the link changes.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/state/property_changes.h"

class QQuickItem;

namespace vel {

class OfflineQueueReview;
class OfflineQueueSheet;
class OfflineSyncCubit;
class RiskEventQueue;

class UnsyncedQueueStripModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the composition root")
  Q_PROPERTY(int total READ total NOTIFY totalChanged)
  Q_PROPERTY(bool stripShown READ stripShown NOTIFY stripShownChanged)
  // {id, kind, title, detail, actionLabel, hasAction, icon} for AppNoticeBanner.
  Q_PROPERTY(QVariantMap notice READ notice NOTIFY noticeChanged)
  Q_PROPERTY(bool statusRowShown READ statusRowShown NOTIFY statusRowShownChanged)
  // The sync button itself: pending sales or an upload running.
  Q_PROPERTY(bool buttonWanted READ buttonWanted NOTIFY buttonWantedChanged)
  Q_PROPERTY(bool syncing READ syncing NOTIFY syncingChanged)
  // "failed", "online" or "offline": the button's fill.
  Q_PROPERTY(QString buttonTone READ buttonTone NOTIFY buttonToneChanged)
  Q_PROPERTY(QString badgeText READ badgeText NOTIFY badgeTextChanged)
  Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY buttonLabelChanged)
  Q_PROPERTY(QString buttonAccessibleName READ buttonAccessibleName NOTIFY buttonAccessibleNameChanged)
  Q_PROPERTY(int quarantinedCount READ quarantinedCount NOTIFY quarantinedCountChanged)
  Q_PROPERTY(QString reviewText READ reviewText NOTIFY reviewTextChanged)
  Q_PROPERTY(int otherStoreCount READ otherStoreCount NOTIFY otherStoreCountChanged)
  Q_PROPERTY(QString otherStoreText READ otherStoreText NOTIFY otherStoreTextChanged)
  Q_PROPERTY(QString otherStoreTooltip READ otherStoreTooltip NOTIFY otherStoreTooltipChanged)

 public:
  // All outlive the model.
  UnsyncedQueueStripModel(OfflineSyncCubit& cubit, RiskEventQueue& risk, OfflineQueueSheet& sheet,
                          OfflineQueueReview& review, QObject* parent = nullptr);
  ~UnsyncedQueueStripModel() override;

  int total() const;
  bool stripShown() const { return total() >= 1; }
  QVariantMap notice() const;
  bool statusRowShown() const;
  bool buttonWanted() const;
  bool syncing() const;
  QString buttonTone() const;
  QString badgeText() const;
  QString buttonLabel() const;
  QString buttonAccessibleName() const;
  int quarantinedCount() const;
  QString reviewText() const;
  int otherStoreCount() const;
  QString otherStoreText() const;
  QString otherStoreTooltip() const;

  // "Sync now": everything uploaded at once (syncQueuesNow).
  Q_INVOKABLE void syncNow(QQuickItem* context);
  // The sync button: uploads when nothing was refused and online, then
  // shows the queue.
  Q_INVOKABLE void tapStatusButton(QQuickItem* context);
  // The review banner of store-less sales: two confirmations, then the
  // manager gate for paid ones, then they are booked to this store.
  Q_INVOKABLE void tapReview(QQuickItem* banner);

 signals:
  void totalChanged();
  void stripShownChanged();
  void noticeChanged();
  void statusRowShownChanged();
  void buttonWantedChanged();
  void syncingChanged();
  void buttonToneChanged();
  void badgeTextChanged();
  void buttonLabelChanged();
  void buttonAccessibleNameChanged();
  void quarantinedCountChanged();
  void reviewTextChanged();
  void otherStoreCountChanged();
  void otherStoreTextChanged();
  void otherStoreTooltipChanged();

 private:
  void onCubitState();
  QPointer<OfflineSyncCubit> cubit_;
  QPointer<RiskEventQueue> risk_;
  OfflineQueueSheet& sheet_;
  OfflineQueueReview& review_;
  int noticeId_;
  bool seen_ = false;
  bool lastSyncing_ = false;
  int lastPending_ = 0;
  bool lastOnline_ = true;
  std::unique_ptr<PropertyChanges> changes_;
};

// The forced sign-out's typed count, as its dialog checks it.
class UnsyncedTypedCount : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int count READ count WRITE setCount NOTIFY changed)
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
  Q_PROPERTY(bool ok READ ok NOTIFY changed)

 public:
  using QObject::QObject;
  int count() const { return count_; }
  void setCount(int c);
  QString text() const { return text_; }
  void setText(const QString& t);
  bool ok() const;

 signals:
  void changed();

 private:
  int count_ = 0;
  QString text_;
};

}  // namespace vel

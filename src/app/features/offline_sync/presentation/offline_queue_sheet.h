#pragma once
// The cashier's view of the signed-in store's offline queue (QML:
// OfflineQueueSheetView over the window, on this state): every queued sale,
// oldest first, with its slip number, time, age, type, items, local total
// and status; "Sync now" (a retry of the refused ones when there are any),
// a retry and a discard per refused sale, and "Discard refused". A discard
// closes the sheet first and goes through the manager gate. One sheet at a
// time: opening it while it is open leaves it as it is.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/state/list_model.h"
#include "core/state/property_changes.h"
#include "features/offline_sync/presentation/unsynced_queue.h"

namespace vel {

class AsyncNotifier;
class QueueCurrency;
class OfflineQueueManagerGate;
class OfflineSyncCubit;

struct OfflineQueueRow {
  QString clientOrderId;
  QString slipLine;  // "Offline slip 7C9E4B · 07:05 · 5 min ago"
  QString details;
  QString statusLabel;  // with " — " and the error for a refused sale
  QString statusTone;
  bool failed = false;
  bool operator==(const OfflineQueueRow&) const = default;
};

class OfflineQueueSheetModel : public QObject, public OfflineQueueSheet {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the composition root")
  Q_PROPERTY(bool open READ open NOTIFY openChanged)
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)
  Q_PROPERTY(bool hasFailed READ hasFailed NOTIFY hasFailedChanged)
  Q_PROPERTY(QString discardLabel READ discardLabel NOTIFY discardLabelChanged)
  Q_PROPERTY(bool syncing READ syncing NOTIFY syncingChanged)
  Q_PROPERTY(QString syncLabel READ syncLabel NOTIFY syncLabelChanged)
  Q_PROPERTY(bool canSync READ canSync NOTIFY canSyncChanged)
  Q_PROPERTY(QString retryTip READ retryTip NOTIFY retryTipChanged)
  Q_PROPERTY(QString discardTip READ discardTip NOTIFY discardTipChanged)
  Q_PROPERTY(vel::RowListModel* rows READ rows CONSTANT)

 public:
  // All outlive the sheet; `decimals` are the store currency's.
  OfflineQueueSheetModel(OfflineSyncCubit& cubit, OfflineQueueManagerGate& gate, const QueueCurrency& currency,
                         QObject* parent = nullptr);
  ~OfflineQueueSheetModel() override;

  // Opens the sheet over the window of `context` (the app window when
  // none) and completes when it closes.
  QCoro::Task<void> show(QQuickItem* context, OfflineSyncState state) override;

  bool open() const { return open_; }
  QString title() const;
  QString subtitle() const;
  QString emptyText() const;
  bool hasFailed() const;
  QString discardLabel() const;
  bool syncing() const;
  QString syncLabel() const;
  bool canSync() const;
  QString retryTip() const;
  QString discardTip() const;
  RowListModel* rows() { return &rows_; }
  const std::vector<OfflineQueueRow>& rowList() const { return rows_.rows(); }

  Q_INVOKABLE void syncNow();
  Q_INVOKABLE void retryOne(const QString& clientOrderId);
  Q_INVOKABLE void discardOne(const QString& clientOrderId);
  Q_INVOKABLE void discardRefused();
  // Dragged down, dismissed or closed by a discard.
  Q_INVOKABLE void close();
  // The ages read again (the clock moved on).
  void refresh();

 signals:
  void openChanged();
  void titleChanged();
  void subtitleChanged();
  void emptyTextChanged();
  void hasFailedChanged();
  void discardLabelChanged();
  void syncingChanged();
  void syncLabelChanged();
  void canSyncChanged();
  void retryTipChanged();
  void discardTipChanged();

 private:
  std::vector<QueuedOrder> sortedOrders() const;
  QPointer<OfflineSyncCubit> cubit_;
  OfflineQueueManagerGate& gate_;
  const QueueCurrency& currency_;
  bool open_ = false;
  std::unique_ptr<AsyncNotifier> closed_;
  ListModel<OfflineQueueRow> rows_;
  std::unique_ptr<PropertyChanges> changes_;
};

}  // namespace vel

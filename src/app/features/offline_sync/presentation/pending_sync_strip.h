#pragma once
// The compact strip of the signed-in store's queued sales (QML:
// PendingSyncStrip over this state): a bordered panel with the count and the
// oldest sale's age, "Details", and up to 50 small cards, newest first;
// tapping the panel's button or a card opens the queue sheet. Every 30 s of
// the till's clock it reads the ages again, but only while it is on screen
// and showed cards at its last reading; shown again, it reads them at once.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/state/list_model.h"
#include "core/state/property_changes.h"

class QQuickItem;

namespace vel {

class ClockTimer;
class QueueCurrency;
class OfflineQueueSheet;
class OfflineSyncCubit;

struct PendingSyncCard {
  QString clientOrderId;
  QString slipText;  // "Offline slip 7C9E4B"
  QString clockText;
  QString details;
  QString statusLabel;
  QString statusTone;
  bool operator==(const PendingSyncCard&) const = default;
};

class PendingSyncStripModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the composition root")
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  Q_PROPERTY(QString detailsLabel READ detailsLabel NOTIFY detailsLabelChanged)
  Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY accessibleNameChanged)
  Q_PROPERTY(vel::RowListModel* cards READ cards CONSTANT)
  // Whether the strip is on screen (false under another full page).
  Q_PROPERTY(bool onScreen READ onScreen WRITE setOnScreen NOTIFY onScreenChanged)

 public:
  static constexpr int kMaxCards = 50;
  static constexpr qint64 kTickMs = 30'000;

  // All outlive the strip.
  PendingSyncStripModel(OfflineSyncCubit& cubit, OfflineQueueSheet& sheet, const QueueCurrency& currency,
                        QObject* parent = nullptr);
  ~PendingSyncStripModel() override;

  bool shown() const { return count_ > 0; }
  QString title() const { return title_; }
  QString detailsLabel() const;
  QString accessibleName() const;
  RowListModel* cards() { return &cards_; }
  const std::vector<PendingSyncCard>& cardList() const { return cards_.rows(); }
  bool onScreen() const { return onScreen_; }
  void setOnScreen(bool on);
  // How many times the ages were read again by the clock or a showing.
  int readings() const { return readings_; }

  Q_INVOKABLE void openSheet(QQuickItem* context);

 signals:
  void shownChanged();
  void titleChanged();
  void detailsLabelChanged();
  void accessibleNameChanged();
  void onScreenChanged();

 private:
  void refresh();
  void onTick();

  QPointer<OfflineSyncCubit> cubit_;
  OfflineQueueSheet& sheet_;
  const QueueCurrency& currency_;
  ListModel<PendingSyncCard> cards_;
  std::unique_ptr<ClockTimer> tick_;
  std::unique_ptr<PropertyChanges> changes_;
  int count_ = 0;
  QString title_;
  bool onScreen_ = false;
  bool hadCards_ = false;
  int readings_ = 0;
};

}  // namespace vel

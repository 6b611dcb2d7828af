#pragma once
// The card that pauses and resumes the branch's online and app orders: the
// branch's availability from the back end, a pause of a chosen length (after
// a manager's approval) or until closing, a resume (and the pause notice's
// Undo) without one, and the timer that shows the branch taking orders again
// when the pause ends. Its pause sheet's choices live here too. The card
// makes one and hands it the till's ports; every step that comes back after
// a wait first checks the card is still there.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/state/list_model.h"
#include "features/settings/domain/branch_hours.h"

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class BusyChipPeers;
class CacheHelper;
class ClockTimer;
class HttpHelper;
class StoreCapabilities;
struct ManagerGateAsk;

// What the card needs of the till: the back end, the stored branch, token
// and rights, the store's capabilities, the busy chips it tells of a change,
// and the manager gate.
class BranchPausePorts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the till has one, made by its composition root")

 public:
  using QObject::QObject;
  virtual HttpHelper& http() = 0;
  virtual CacheHelper& prefs() = 0;
  virtual StoreCapabilities& capabilities() = 0;
  virtual BusyChipPeers& peers() = 0;
  virtual QCoro::Task<bool> requireManager(ManagerGateAsk ask) = 0;
};

// One chip of the pause sheet.
struct PausePresetRow {
  QString key;  // the minutes, or "closing"
  QString label;
  bool selected = false;
  bool operator==(const PausePresetRow&) const = default;
};

class BranchBusyToggleState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::BranchPausePorts* ports READ ports WRITE setPorts NOTIFY portsChanged)
  // Whether the card is drawn at all: the right to pause, a branch, online
  // ordering on and pausing from the till allowed.
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool paused READ paused NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  // The second line: the error when there is one, else what the state says.
  Q_PROPERTY(QString line READ line NOTIFY changed)
  Q_PROPERTY(bool lineIsError READ lineIsError NOTIFY changed)
  Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY changed)
  Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)
  // The pause sheet's chips, its confirm button and whether it may go.
  Q_PROPERTY(QAbstractItemModel* presets READ presetModel CONSTANT)
  Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY sheetChanged)
  Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY sheetChanged)
  Q_PROPERTY(QQuickItem* context MEMBER context_)

 public:
  static constexpr int kPresetMinutes[] = {15, 30, 60, 120};

  explicit BranchBusyToggleState(QObject* parent = nullptr);
  ~BranchBusyToggleState() override;

  BranchPausePorts* ports() const { return ports_; }
  void setPorts(BranchPausePorts* ports);

  bool shown() const;
  bool loading() const { return loading_; }
  bool busy() const { return busy_; }
  bool paused() const;
  QString title() const;
  QString line() const;
  bool lineIsError() const { return errorText_.has_value(); }
  QString buttonLabel() const;
  bool buttonEnabled() const { return !loading_ && !busy_; }
  QAbstractItemModel* presetModel() { return &presetRows_; }
  const ListModel<PausePresetRow>& presetRows() const { return presetRows_; }
  QString confirmLabel() const;
  bool canConfirm() const { return chosen_.has_value(); }
  std::optional<QDateTime> until() const { return until_; }
  std::optional<QDateTime> closing() const { return closingTime_; }
  std::optional<QString> errorText() const { return errorText_; }
  bool resumeTimerActive() const;

  QCoro::Task<void> load();
  Q_INVOKABLE void reload();
  // The button: the pause sheet when accepting (asks the view to show it),
  // else a resume.
  Q_INVOKABLE void tapButton();
  // The sheet's chips and buttons.
  Q_INVOKABLE void choose(const QString& key);
  Q_INVOKABLE void confirmSheet();
  Q_INVOKABLE void backFromSheet();
  QCoro::Task<void> pause(PausePreset preset);
  QCoro::Task<void> resume();
  Q_INVOKABLE void resumeNow();

 signals:
  void changed();
  void portsChanged();
  void sheetChanged();
  void pauseSheetRequested();
  void pauseSheetClosed();

 private:
  bool allowed() const;
  QString branchId() const;
  QString token() const;
  void openPauseSheet();
  void showPresets();
  void armResume();
  void onResumeTimer();
  void onExternalChange();

  QPointer<BranchPausePorts> ports_;
  QMetaObject::Connection peersSub_;
  QMetaObject::Connection capsSub_;
  QQuickItem* context_ = nullptr;
  bool loading_ = true;
  bool busy_ = false;
  std::optional<QDateTime> until_;
  std::optional<QDateTime> closingTime_;
  std::optional<QString> errorText_;
  std::optional<QString> customerLabel_;
  ClockTimer* resumeTimer_;
  // The sheet as it was opened: its closing time and the chip chosen.
  std::optional<QDateTime> sheetClosing_;
  std::optional<PausePreset> chosen_;
  ListModel<PausePresetRow> presetRows_;
};

}  // namespace vel

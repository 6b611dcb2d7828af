#pragma once
// How C++ flows open the dialogs and sheets of the PIN and first-run views
// over the app window, and wait for what they close with.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "core/models/login_model.h"
#include "features/auth/presentation/pin_reset_sheets.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

// What an opener does with the popup it opened: `opening` before it opens
// (hand it what it needs), `closing` once it finished and before it goes
// (read what it holds). Neither runs for a popup that could not be made;
// `closing` does not run for one destroyed before it finished.
struct PopupHooks {
  std::function<void(QObject*)> opening;
  std::function<void(QObject*)> closing;
};

// Creates the QML type (a VoDialogPopup) over the app window, opens it
// (through its openDialog() when it has one) and completes with what it
// finished with; undefined when there is no window or it could not be made.
QCoro::Task<QVariant> showPopupInWindow(QString qmlType, PopupHooks hooks = {});

// The PIN reset by code; the new PIN, or nothing.
QCoro::Task<std::optional<QString>> showPinResetByCode();
// The employee forgot-PIN dialog; the session it signed in with, or nothing.
QCoro::Task<std::optional<LoginModel>> showEmployeeForgotPin(EmployeeForgotPinSheet::DeviceBodySource deviceBody);
// The branch sheet: true once a branch was chosen, nothing when dismissed.
QCoro::Task<std::optional<bool>> showBranchSelectionSheet();
// The open-shift-first sheet, not dismissible; true when a shift was opened.
QCoro::Task<bool> showOpenShiftFirst();

namespace detail {
// Receives a popup's finished(var).
class PopupWaiter : public QObject {
  Q_OBJECT
 public:
  QVariant value;
  bool done = false;
 public slots:
  void onFinished(const QVariant& v);
 signals:
  void fired();
};
}  // namespace detail

}  // namespace vel

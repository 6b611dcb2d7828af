#pragma once
// The change-PIN dialog over every page: the settings row opens it with no
// options, and the PIN screen's forgotten-PIN path in its password-only
// form, awaiting the new PIN. One dialog at a time; the view
// (ChangePinHostView) shows the one `current` holds.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "features/settings/presentation/change_pin_dialog_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ChangePinHost : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the till has one, made by its composition root")
  Q_PROPERTY(vel::ChangePinDialogModel* current READ current NOTIFY currentChanged)

 public:
  // Both outlive the host.
  ChangePinHost(PinChanger& changer, CacheHelper& prefs, QObject* parent = nullptr)
      : QObject(parent), changer_(changer), prefs_(prefs) {}

  ChangePinDialogModel* current() const { return current_; }
  // The dialog with the current-PIN or password proof; false when another
  // is open.
  Q_INVOKABLE bool open();
  // The password-only form titled `title`: the new PIN once the back end
  // took it (the dialog then closes), none when it was closed first.
  QCoro::Task<std::optional<QString>> changeByPassword(QString title);

 signals:
  void currentChanged();

 private:
  void show(ChangePinDialogModel* dialog);
  void drop(ChangePinDialogModel* dialog);

  PinChanger& changer_;
  CacheHelper& prefs_;
  QPointer<ChangePinDialogModel> current_;
};

}  // namespace vel

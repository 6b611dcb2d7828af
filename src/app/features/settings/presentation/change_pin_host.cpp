/*
 * Makes one change-PIN dialog at a time, publishes it as current and drops it once it emits
 * finished. open leaves the ending to a connection, while changeByPassword waits for the same
 * signal itself and returns the PIN its callback stored.
 */
#include "features/settings/presentation/change_pin_host.h"

#include <QCoroSignal>
#include <QCoroTask>

#include <memory>

#include "core/async/async_notifier.h"

namespace vel {

void ChangePinHost::show(ChangePinDialogModel* dialog)
{
  current_ = dialog;
  emit currentChanged();
}

void ChangePinHost::drop(ChangePinDialogModel* dialog)
{
  if (current_ == dialog) {
    current_ = nullptr;
    emit currentChanged();
  }
  // In open's case this runs inside the dialog's own finished signal, so deletion has to wait for
  // the event loop.
  dialog->deleteLater();
}

bool ChangePinHost::open()
{
  if (current_) return false;
  auto* dialog = new ChangePinDialogModel(changer_, prefs_, false, QString(), {}, this);
  connect(dialog, &ChangePinDialogModel::finished, this, [this, dialog] { drop(dialog); });
  show(dialog);
  return true;
}

QCoro::Task<std::optional<QString>> ChangePinHost::changeByPassword(QString title)
{
  if (current_) co_return std::nullopt;
  QPointer<ChangePinHost> self(this);
  auto newPin = std::make_shared<std::optional<QString>>();
  auto made = std::make_shared<QPointer<ChangePinDialogModel>>();
  // The change went through: the dialog closes itself and hands the PIN on.
  auto* dialog = new ChangePinDialogModel(
      changer_, prefs_, true, std::move(title),
      [newPin, made](const QString& pin) {
        *newPin = pin;
        if (*made) (*made)->dismiss();
      },
      this);
  *made = dialog;
  // Made before show, so an end that comes while the view reacts to the new dialog is not missed.
  const std::unique_ptr<AsyncNotifier> ended = notifierForEndOf(dialog, &ChangePinDialogModel::finished);
  show(dialog);
  co_await qCoro(ended.get(), &AsyncNotifier::fired);
  if (self && *made) self->drop(dialog);
  co_return *newPin;
}

}  // namespace vel

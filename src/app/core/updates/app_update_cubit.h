/*
 * Publishes the progress of an update check as one state that QML reads through properties, which
 * share the stateChanged signal. Checking and downloading belong to a service and opening links to
 * an opener, both passed in or defaulted, so either can be replaced without touching the state
 * logic.
 */
#pragma once
// The update check's state holder, shown by the update gate and by the
// settings page's update section.
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/state/cubit.h"
#include "core/updates/app_update_service.h"
#include "core/updates/app_update_types.h"

namespace vel {

class AppUpdateCubit : public Cubit<AppUpdateState> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the root view")
  Q_PROPERTY(QString stateName READ stateName NOTIFY stateChanged)
  Q_PROPERTY(QString link READ link NOTIFY stateChanged)
  Q_PROPERTY(QString messageAr READ messageAr NOTIFY stateChanged)
  Q_PROPERTY(QString messageEn READ messageEn NOTIFY stateChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
  Q_PROPERTY(QVariant currentPatchNumber READ currentPatchNumberVariant NOTIFY stateChanged)

 public:
  explicit AppUpdateCubit(QObject* parent = nullptr);
  // A null opener is replaced by a LaunchUpdateUrlOpener, so opener_ is set either way; the
  // service gets no such default here and must not be null, since run calls it unchecked.
  explicit AppUpdateCubit(std::shared_ptr<AppUpdateService> service, std::shared_ptr<UpdateUrlOpener> opener = nullptr,
                          QObject* parent = nullptr);

  // The update check (`_run`); checks are not serialised, the last to end
  // sets the final state.
  Q_INVOKABLE void check();
  // check() starts this and drops the task; a caller that needs to know when the check has ended
  // awaits run() itself.
  QCoro::Task<void> run();
  Q_INVOKABLE bool openUpdateUrl(const QString& link);

  // Asked of the service at each call and not kept in the state, so QML bindings read it again
  // only when the state changes.
  std::optional<int> currentPatchNumber() const { return service_->currentPatchNumber(); }
  QCoro::Task<std::optional<PackageInfo>> packageInfo();

  QString stateName() const { return AppUpdateState::kindName(state().kind); }
  QString link() const { return state().link; }
  QString messageAr() const { return state().messages.ar; }
  QString messageEn() const { return state().messages.en; }
  // Covers both waiting stages, so it stays true from the start of a check through a patch
  // download and falls with the final state.
  bool busy() const {
    return state().kind == AppUpdateState::Kind::AppUpdateChecking ||
           state().kind == AppUpdateState::Kind::AppUpdateDownloadingPatch;
  }
  // QML has no std::optional: without a patch number it gets an invalid QVariant, which reads as
  // undefined and stays distinct from patch 0.
  QVariant currentPatchNumberVariant() const {
    auto n = currentPatchNumber();
    return n ? QVariant(*n) : QVariant();
  }

 private:
  // Shared because a running check holds its own reference and may outlive the cubit.
  std::shared_ptr<AppUpdateService> service_;
  std::shared_ptr<UpdateUrlOpener> opener_;
};

}  // namespace vel

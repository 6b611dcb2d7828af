#pragma once
// The logic of AppUpdateStartupGate.qml: runs the update check after the
// first frame and on every return to the foreground, and turns the states of
// the root's AppUpdateCubit into the update banner or the root's
// update-required screen.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>


#include "core/updates/app_update_cubit.h"
#include "core/updates/update_required_screen.h"

namespace vel {

class AppUpdateGateController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::AppUpdateCubit* cubit READ cubit WRITE setCubit NOTIFY cubitChanged)
  // The root's update-required screen the gate hosts and a forced update
  // shows; without one a forced update shows nothing.
  Q_PROPERTY(vel::UpdateRequiredModel* updateRequired READ updateRequired WRITE setUpdateRequired NOTIFY
                 updateRequiredChanged)
  // False while the gate is not on screen; checks are skipped then.
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
  Q_PROPERTY(bool bannerVisible READ bannerVisible NOTIFY bannerChanged)
  Q_PROPERTY(QString bannerMessage READ bannerMessage NOTIFY bannerChanged)
  Q_PROPERTY(QString bannerActionLabel READ bannerActionLabel NOTIFY bannerChanged)
  Q_PROPERTY(QString closeLabel READ closeLabel NOTIFY bannerChanged)
  Q_PROPERTY(bool linkBannerShown READ linkBannerShown NOTIFY bannerChanged)

 public:
  explicit AppUpdateGateController(QObject* parent = nullptr);
  ~AppUpdateGateController() override;

  AppUpdateCubit* cubit() const { return cubit_; }
  // The root's holder; the view that places the gate gives it.
  void setCubit(AppUpdateCubit* cubit);
  UpdateRequiredModel* updateRequired() const { return updateRequired_; }
  void setUpdateRequired(UpdateRequiredModel* model);
  bool active() const { return active_; }
  void setActive(bool v);

  bool bannerVisible() const { return bannerVisible_; }
  QString bannerMessage() const { return bannerMessage_; }
  QString bannerActionLabel() const { return bannerLink_.isNull() ? QString() : updateNowLabel(); }
  QString closeLabel() const;
  bool linkBannerShown() const { return linkBannerShown_; }
  int checksStarted() const { return checksStarted_; }

  // Called by the view after its first frame.
  Q_INVOKABLE void firstFrameShown();
  // The program came back to the foreground.
  Q_INVOKABLE void resumed();
  Q_INVOKABLE void pressBannerAction();
  Q_INVOKABLE void closeBanner();

  static QString updateNowLabel();

 signals:
  void cubitChanged();
  void updateRequiredChanged();
  void activeChanged();
  void bannerChanged();

 private:
  void runCheck();
  void handleState();
  void showBanner(const QString& message, const QString& link);

  QPointer<AppUpdateCubit> cubit_;
  QPointer<UpdateRequiredModel> updateRequired_;
  QMetaObject::Connection stateConnection_;
  bool active_ = true;
  bool linkBannerShown_ = false;
  bool bannerVisible_ = false;
  QString bannerMessage_;
  QString bannerLink_;  // null: no action button
  int checksStarted_ = 0;
};

}  // namespace vel

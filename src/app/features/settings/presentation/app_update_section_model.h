#pragma once
// The settings' about-the-app block: the version line, the code-push patch
// line while a patch runs, the check tile, and a notice for each outcome of
// an update check that arrives while the block is shown (also of a check
// started elsewhere). The state in force when it is first shown says
// nothing; the app-wide update holder keeps every state.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include "core/updates/app_update_cubit.h"

namespace vel {

class AppUpdateSectionModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::AppUpdateCubit* cubit READ cubit WRITE setCubit NOTIFY changed)
  Q_PROPERTY(QString versionLabel READ versionLabel NOTIFY changed)
  // Empty without a running patch.
  Q_PROPERTY(QString patchLabel READ patchLabel NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)

 public:
  explicit AppUpdateSectionModel(QObject* parent = nullptr) : QObject(parent) {}

  AppUpdateCubit* cubit() const { return cubit_; }
  void setCubit(AppUpdateCubit* cubit);
  QString versionLabel() const;
  QString patchLabel() const;
  bool busy() const { return cubit_ && cubit_->busy(); }

  // The tile: a check, unless one runs.
  Q_INVOKABLE void check();

  // The notice a state gives, as the block shows it; none for idle,
  // checking and downloading. Opening a link is the caller's.
  struct Reaction {
    enum class Kind { none, error, linkPrompt, forceOpen, success } kind = Kind::none;
    QString text;
    QString link;
  };
  static Reaction reactionTo(const AppUpdateState& state, bool arabic);

 signals:
  void changed();

 private:
  QCoro::Task<void> loadPackage();
  void react();
  void open(const QString& link);

  QPointer<AppUpdateCubit> cubit_;
  QMetaObject::Connection follow_;
  QString version_;
  QString build_;
  bool loaded_ = false;
};

}  // namespace vel

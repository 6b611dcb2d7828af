#pragma once
// The blocking update-required screen: shown at most once per process, from
// a forced update check or from any 426 answer, and never left again. The
// screen itself is UpdateRequiredScreen.qml; AppUpdateStartupGate.qml lays
// it over every page while UpdateRequired.shown holds.
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace vel {

class UpdateUrlOpener;

class UpdateRequiredScreen {
 public:
  static inline const QString kDefaultAr = QStringLiteral("يجب تحديث التطبيق للمتابعة.");
  static inline const QString kDefaultEn = QStringLiteral("You must update the app to continue.");
  static inline const QString kButtonLabel = QStringLiteral("تحديث الآن  ·  Update now");

  // Shows the screen unless it was shown already in this process, there is
  // no context to show it in, or the link is empty. True when shown now.
  static bool showOnce(QObject* context, const std::optional<QString>& messageAr,
                       const std::optional<QString>& messageEn, const QString& link);
  // The 426 road: reads the body as ForceUpdateInfo and shows the screen in
  // the root navigator's page (or the gate when there is none yet).
  static bool showFromReplyBody(const nlohmann::ordered_json& body);
  // The gate that hosts the screen registers here; it is the context of last
  // resort for the 426 road.
  static void setHost(QObject* host);
  static QObject* host();

  static bool wasShown();
  static void resetForTesting();
};

// What UpdateRequiredScreen.qml shows.
class UpdateRequiredModel : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(UpdateRequired)
  QML_SINGLETON
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(QString link READ link NOTIFY changed)
  Q_PROPERTY(QString messageAr READ messageAr NOTIFY changed)
  Q_PROPERTY(QString messageEn READ messageEn NOTIFY changed)
  Q_PROPERTY(QString buttonLabel READ buttonLabel CONSTANT)
  Q_PROPERTY(int openAttempts READ openAttempts NOTIFY opened)

 public:
  static UpdateRequiredModel& instance();
  static UpdateRequiredModel* create(QQmlEngine*, QJSEngine*);

  bool shown() const { return shown_; }
  QString link() const { return link_; }
  QString messageAr() const { return messageAr_; }
  QString messageEn() const { return messageEn_; }
  QString buttonLabel() const { return UpdateRequiredScreen::kButtonLabel; }
  int openAttempts() const { return openAttempts_; }

  // The button: opens the link; the screen stays either way.
  Q_INVOKABLE bool openLink();
  // The screen offers no way back: every request to leave is refused.
  Q_INVOKABLE bool requestLeave() { return !shown_; }

  void setOpener(std::shared_ptr<UpdateUrlOpener> opener);

 signals:
  void changed();
  void opened(bool ok);

 private:
  friend class UpdateRequiredScreen;
  UpdateRequiredModel();
  bool shown_ = false;
  QString link_, messageAr_, messageEn_;
  int openAttempts_ = 0;
  std::shared_ptr<UpdateUrlOpener> opener_;
};

}  // namespace vel

#pragma once
// The blocking update-required screen: shown at most once in the till's
// life, from a forced update check or from any 426 answer, and never left
// again. The screen itself is UpdateRequiredScreen.qml; AppUpdateStartupGate.qml
// lays it over every page while its model is shown. The composition root
// makes the till's one model (QML: UpdateRequired), which the app shell
// gives the gate and the 426 road shows.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

namespace vel {

class AppRouter;
class UpdateUrlOpener;

// What UpdateRequiredScreen.qml shows, and whether it was shown.
class UpdateRequiredModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(QString link READ link NOTIFY changed)
  Q_PROPERTY(QString messageAr READ messageAr NOTIFY changed)
  Q_PROPERTY(QString messageEn READ messageEn NOTIFY changed)
  Q_PROPERTY(QString buttonLabel READ buttonLabel CONSTANT)
  Q_PROPERTY(int openAttempts READ openAttempts NOTIFY opened)

 public:
  static inline const QString kDefaultAr = QStringLiteral("يجب تحديث التطبيق للمتابعة.");
  static inline const QString kDefaultEn = QStringLiteral("You must update the app to continue.");
  static inline const QString kButtonLabel = QStringLiteral("تحديث الآن  ·  Update now");

  // `opener` opens the link (the system browser when none is given);
  // `router` (the root's, when given) has the page the screen shows in.
  explicit UpdateRequiredModel(std::shared_ptr<UpdateUrlOpener> opener = {}, AppRouter* router = nullptr,
                               QObject* parent = nullptr);
  ~UpdateRequiredModel() override;

  bool shown() const { return shown_; }
  QString link() const { return link_; }
  QString messageAr() const { return messageAr_; }
  QString messageEn() const { return messageEn_; }
  QString buttonLabel() const { return kButtonLabel; }
  int openAttempts() const { return openAttempts_; }

  // Shows the screen unless it was shown already, there is no context to
  // show it in, or the link is empty. True when shown now.
  bool showOnce(QObject* context, const std::optional<QString>& messageAr, const std::optional<QString>& messageEn,
                const QString& link);
  // The 426 road: reads the body as ForceUpdateInfo and shows the screen in
  // the root navigator's page (or the gate when there is none yet).
  bool showFromReplyBody(const nlohmann::ordered_json& body);
  // The gate that hosts the screen registers here; it is the context of last
  // resort for the 426 road.
  void setHost(QObject* host) { host_ = host; }
  QObject* host() const { return host_.data(); }
  // The root navigator's current page, or null before there is one.
  QObject* currentPage() const;

  // The button: opens the link; the screen stays either way.
  Q_INVOKABLE bool openLink();
  // The screen offers no way back: every request to leave is refused.
  Q_INVOKABLE bool requestLeave() { return !shown_; }

 signals:
  void changed();
  void opened(bool ok);

 private:
  bool shown_ = false;
  QString link_, messageAr_, messageEn_;
  int openAttempts_ = 0;
  std::shared_ptr<UpdateUrlOpener> opener_;
  QPointer<AppRouter> router_;
  QPointer<QObject> host_;
};

}  // namespace vel

#pragma once
// The onboarding slides' state and the completion that follows them.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/routes/app_router.h"
#include "core/state/list_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class OnboardingService {
 public:
  // Marks onboarding complete on the till ("is_onboarding_completed" yes in
  // `prefs`), then tells the back end through `http` when it holds a token.
  // True only when the back end accepted it; nothing is retried.
  static QCoro::Task<bool> complete(HttpHelper& http, CacheHelper& prefs);
  // The till's mark alone.
  static void markCompleted(CacheHelper& prefs);
};

struct OnboardingSlide {
  QString icon;
  QString title;  // text keys
  QString body;
  bool operator==(const OnboardingSlide&) const = default;
};

class OnboardingViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int index READ index WRITE setIndex NOTIFY changed)
  Q_PROPERTY(int count READ count CONSTANT)
  Q_PROPERTY(bool finishing READ finishing NOTIFY changed)
  Q_PROPERTY(bool last READ last NOTIFY changed)
  // The slides (icon, title, body): title and body are text keys.
  Q_PROPERTY(QObject* slides READ slides CONSTANT)
  // The root's router, which the finish goes on through (the view gives it).
  Q_PROPERTY(vel::AppRouter* router READ router WRITE setRouter)
  // The till's helper the completion is told through (the view gives
  // HttpHelper); without one only the till's mark is set.
  Q_PROPERTY(vel::HttpHelper* http READ http WRITE setHttp NOTIFY httpChanged)
  // The till's preference store the mark is kept in (the view gives Prefs);
  // without one the finish marks nothing and tells nobody.
  Q_PROPERTY(vel::CacheHelper* prefs READ prefs WRITE setPrefs NOTIFY prefsChanged)

 public:
  explicit OnboardingViewModel(QObject* parent = nullptr);

  int index() const { return index_; }
  void setIndex(int v);
  int count() const;
  bool finishing() const { return finishing_; }
  bool last() const { return index_ == count() - 1; }
  ListModel<OnboardingSlide>* slides() { return &slides_; }
  AppRouter* router() const { return router_; }
  void setRouter(AppRouter* router) { router_ = router; }
  HttpHelper* http() const { return http_; }
  void setHttp(HttpHelper* http);
  CacheHelper* prefs() const { return prefs_; }
  void setPrefs(CacheHelper* prefs);

  // Next: the next slide, or finish on the last one.
  Q_INVOKABLE void next();
  Q_INVOKABLE void back();
  // Skip or "Get Started": completes once, then goes to the main screen
  // whatever the back end answered.
  Q_INVOKABLE void finish();
  QCoro::Task<void> finishAsync();

 signals:
  void changed();
  void httpChanged();
  void prefsChanged();

 private:
  int index_ = 0;
  bool finishing_ = false;
  ListModel<OnboardingSlide> slides_;
  QPointer<AppRouter> router_;
  QPointer<HttpHelper> http_;
  QPointer<CacheHelper> prefs_;
};

}  // namespace vel

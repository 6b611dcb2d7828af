/*
 * Drives the first-run slides and records their completion, locally first and then on the back
 * end. Moves between slides pass through setIndex, which keeps the index in range, and next on the
 * last slide turns into finish. Finishing is a coroutine that ends in navigation and can run only
 * once per model.
 */
#include "features/onboarding/presentation/onboarding_view_model.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/routes/app_router.h"

namespace vel {

void OnboardingService::markCompleted(CacheHelper& prefs) { prefs.putBool(QStringLiteral("is_onboarding_completed"), true); }

QCoro::Task<bool> OnboardingService::complete(HttpHelper& http, CacheHelper& prefs)
{
  // Marked before any network work, so an empty token or a failed request still leaves onboarding
  // completed on this till.
  markCompleted(prefs);
  const QString token = http.token();
  if (token.isEmpty()) co_return false;
  try {
    const HttpResult r = co_await http.postDataWithToken(token, QStringLiteral("/store/onboarding/complete"),
                                                         nlohmann::ordered_json::object());
    co_return r.ok();
  } catch (...) {
    // An exception counts as not accepted, so the caller's navigation is still reached.
    co_return false;
  }
}

// Rows are identified by their icon, so each slide needs a different one.
OnboardingViewModel::OnboardingViewModel(QObject* parent)
    : QObject(parent),
      slides_([](const OnboardingSlide& s) { return s.icon; },
              {{"icon", [](const OnboardingSlide& s) { return QVariant(s.icon); }},
               {"title", [](const OnboardingSlide& s) { return QVariant(s.title); }},
               {"body", [](const OnboardingSlide& s) { return QVariant(s.body); }}},
              this)
{
  slides_.replace({
      {"receipt_long", "Take orders with ease",
       "Create and manage dine-in, takeaway and table orders in seconds — all from one screen."},
      {"sync", "Stay in sync, in real time",
       "Order status updates live between the cashier and the kitchen, so nothing gets missed."},
      {"payments", "Payments & shifts made simple",
       "Accept payments, split bills and close shifts with clear, reliable reports."},
  });
}

void OnboardingViewModel::setHttp(HttpHelper* http)
{
  if (http_ == http) return;
  http_ = http;
  emit httpChanged();
}

void OnboardingViewModel::setPrefs(CacheHelper* prefs)
{
  if (prefs_ == prefs) return;
  prefs_ = prefs;
  emit prefsChanged();
}

int OnboardingViewModel::count() const { return slides_.rowCount(); }

void OnboardingViewModel::setIndex(int v)
{
  // With three slides, 7 becomes 2 and -1 becomes 0. The list must hold at least one slide,
  // because std::clamp needs its upper bound not to be below the lower.
  v = std::clamp(v, 0, count() - 1);
  if (v == index_) return;
  index_ = v;
  emit changed();
}

void OnboardingViewModel::next()
{
  if (finishing_) return;
  if (last())
    finish();
  else
    setIndex(index_ + 1);
}

void OnboardingViewModel::back()
{
  if (finishing_ || index_ == 0) return;
  setIndex(index_ - 1);
}

void OnboardingViewModel::finish()
{
  // The task starts running at the call, and dropping the handle does not cancel it.
  auto task = finishAsync();
  (void)task;
}

QCoro::Task<void> OnboardingViewModel::finishAsync()
{
  if (finishing_) co_return;
  // Set before the first wait and not reset, so a second tap cannot send the completion again, and
  // next and back stay inert.
  finishing_ = true;
  emit changed();
  QPointer<OnboardingViewModel> self(this);
  if (http_ && prefs_) co_await OnboardingService::complete(*http_, *prefs_);
  else if (prefs_) OnboardingService::markCompleted(*prefs_);
  // The view may have closed during the request, taking this model with it.
  if (!self) co_return;
  if (self->router_) self->router_->navigation().go(QStringLiteral("/layoutScreen"));
}

}  // namespace vel

#pragma once
// The scale settings page's till for tests: the test's scale service,
// diagnosis, client and preferences, and a yes/no dialog that records what
// it was asked and answers as the test says, at once or after a person's
// moment on the till's clock.
#include <QCoroTask>

#include <optional>
#include <vector>

#include "core/time/clock.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/settings/presentation/scale/scale_settings_model.h"

namespace vtest {

class ScalePagePorts final : public vel::ScaleSettingsPorts {
 public:
  ScalePagePorts(vel::ScaleService& scale, vel::ScaleDiagnosis& diagnosis, vel::HttpHelper& http,
                 vel::CacheHelper& prefs, std::optional<int> answerAfterMs = std::nullopt)
      : scale_(scale), diagnosis_(diagnosis), http_(http), prefs_(prefs), answerAfterMs_(answerAfterMs)
  {
  }
  vel::ScaleService& scale() override { return scale_; }
  vel::ScaleDiagnosis& diagnosis() override { return diagnosis_; }
  vel::HttpHelper& http() override { return http_; }
  vel::CacheHelper& prefs() override { return prefs_; }
  QCoro::Task<bool> confirm(vel::ConfirmRequest request) override
  {
    asked.push_back(request);
    if (answerAfterMs_) co_await vel::Clock::sleep(*answerAfterMs_);
    co_return answer;
  }

  std::vector<vel::ConfirmRequest> asked;
  bool answer = true;

 private:
  vel::ScaleService& scale_;
  vel::ScaleDiagnosis& diagnosis_;
  vel::HttpHelper& http_;
  vel::CacheHelper& prefs_;
  std::optional<int> answerAfterMs_;
};

}  // namespace vtest

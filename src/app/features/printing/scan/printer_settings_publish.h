#pragma once
// Publishing one printer profile to the branch's printer settings on the
// back end: the profile is merged into the branch list, which is written
// back whole. The print station publishes right after a save or removal;
// the publish queue retries what could not be sent.
#include <nlohmann/json.hpp>

#include "features/printing/models/printer_profile.h"
#include "features/printing/scan/station_result.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;
class PeripheralStatusService;

class ProfilePublisher {
 public:
  virtual ~ProfilePublisher() = default;
  // Never fails: a refusal or a lost answer is a result.
  virtual QCoro::Task<StationResult> publish(PrinterProfile profile, bool remove) = 0;
};

class PrinterSettingsPublisher final : public ProfilePublisher {
 public:
  static constexpr int kMaxProfiles = 20;
  static inline const QString kPath = QStringLiteral("/store/printer-settings");

  // `http` and `status` outlive the publisher.
  PrinterSettingsPublisher(HttpHelper& http, PeripheralStatusService& status) : http_(http), status_(status) {}
  QCoro::Task<StationResult> publish(PrinterProfile profile, bool remove) override;

  // The body to PUT for `settings` (the payload object read from the back
  // end), or the result that ends the publish without a request.
  struct Merge {
    std::optional<nlohmann::ordered_json> body;
    StationResult result = StationResult::saved;
  };
  static Merge merge(const nlohmann::ordered_json& settings, const PrinterProfile& profile, bool remove);

 private:
  HttpHelper& http_;
  PeripheralStatusService& status_;
};

}  // namespace vel

#pragma once
// Personal performance at the till (QML: PerformanceTill): the report
// client over the till's HTTP helper, the last good result kept for the
// life of the till (keyed by a digest of the signed-in token and the
// range), the store currency and the signed-in user the page reads.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/till_core.h"
#include "features/performance/data/performance_repo.h"
#include "features/performance/presentation/performance_page_model.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class TillPerformancePorts final : public PerformancePorts {
 public:
  explicit TillPerformancePorts(TillCore& core);
  const CacheHelper& prefs() const override;
  QString currencyCode() const override;
  int currencyDecimals() const override;
  QString token() const override;
  QCoro::Task<Result<nlohmann::ordered_json>> fetch(QString from, QString to) override;
  PerformanceMemory& memory() override { return memory_; }

 private:
  TillCore& core_;
  PerformanceRepo repo_;
  PerformanceMemory memory_;
};

class PerformanceModule final : public TillModule {
 public:
  explicit PerformanceModule(TillCore& core);
  ~PerformanceModule() override;

  PerformancePorts& ports() { return *ports_; }

 private:
  std::unique_ptr<TillPerformancePorts> ports_;
};

struct PerformanceTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::PerformancePorts)
  QML_NAMED_ELEMENT(PerformanceTill)
  QML_SINGLETON
 public:
  static PerformancePorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<PerformancePorts>(engine); }
};

}  // namespace vel

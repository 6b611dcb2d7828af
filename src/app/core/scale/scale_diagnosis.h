#pragma once
// Finds out what a scale speaks and at which speed: it borrows the port from
// the scale service, listens at the configured speed and then at the common
// ones, feeds every line to all parsers at once and turns what it saw into
// one finding, with the protocol and speed it recognised, the heaviest
// weight and the last lines. Nothing is stored: the caller saves a
// configuration afterwards, which connects the scale again.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/scale/scale_config.h"
#include "core/scale/scale_frames.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ProbeScaleParser;
class ScaleService;

enum class ScaleFinding { ok, okEmptyPan, neverStable, notConfigured, noConnection, noData, garbled, unknownFormat,
                          unsupported };
QString scaleFindingName(ScaleFinding finding);

struct ScaleDiagnosisResult {
  ScaleFinding finding = ScaleFinding::noData;
  std::optional<ScaleProtocol> protocol;
  std::optional<int> baud;
  std::optional<double> weightKg;  // the heaviest weight seen
  QStringList samples;             // the attempt's last lines

  QString findingKey() const { return QStringLiteral("scaleSmart.finding.") + scaleFindingName(finding); }
  QString fixKey() const { return QStringLiteral("scaleSmart.fix.") + scaleFindingName(finding); }
  // A recognised protocol or a known speed other than the configuration's.
  bool differsFrom(const ScaleConfig& config) const;
};

class ScaleDiagnosis {
 public:
  static constexpr qint64 kConnectTimeoutMs = 6000;
  static constexpr qint64 kListenMs = 2600;
  static constexpr qint64 kCheckMs = 200;

  explicit ScaleDiagnosis(ScaleService& service) : service_(service) {}

  // One run at a time: a call while one runs gives noData at once.
  // `onProgress` hears each serial speed before it is tried, and none
  // before a TCP attempt.
  QCoro::Task<ScaleDiagnosisResult> run(ScaleConfig config, std::function<void(std::optional<int>)> onProgress);
  bool isRunning() const { return running_; }
  // The configured speed first, then 9600, 4800, 2400, 19200, 1200, 38400,
  // each once.
  static QList<int> speedsFor(int configured);

  struct Attempt {
    std::shared_ptr<ProbeScaleParser> probe;
    std::optional<ScaleFrameStats> stats;
    bool connected = false;
    std::optional<int> baud;
  };
  static ScaleDiagnosisResult verdict(const std::vector<Attempt>& attempts, std::optional<int> speed);

 private:
  QCoro::Task<ScaleDiagnosisResult> probe(ScaleConfig config, std::function<void(std::optional<int>)> onProgress);
  QCoro::Task<Attempt> attempt(ScaleConfig config, std::optional<int> baud);

  ScaleService& service_;
  bool running_ = false;
};

// The connect-device wizard's scale texts, in the scanning tables' language
// (ScaleLabelStrings::isArabic).
struct ScaleProbeStrings {
  // The key's text; empty for a key not in the table.
  static QString t(const QString& key);
  // t with every "{name}" replaced by its value.
  static QString f(const QString& key, const QList<std::pair<QString, QString>>& values);
};

}  // namespace vel

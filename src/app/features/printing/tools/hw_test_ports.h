#pragma once
// What the one-tap device tests ask of the parts that live elsewhere: the
// scale, the TSPL label printer, the no-sale drawer audit and the device
// registry that keeps each printer's latest test. The root passes the till's
// own.
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <exception>
#include <optional>

#include "features/printing/models/printer_profile.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct ScaleTestReading {
  double kg = 0;
  bool stable = false;
};

class ScaleTestPort {
 public:
  virtual ~ScaleTestPort() = default;
  // The scale configuration's "enabled" switch.
  virtual bool scaleEnabled() = 0;
  // Connects when needed and waits up to 5 s for the first reading; none
  // for no driver, a time-out or a failure. Never fails.
  virtual QCoro::Task<std::optional<ScaleTestReading>> testConnection() = 0;
};

enum class TsplIssue { headOpen, paperJam, outOfPaper, outOfRibbon, paused, error };

// The label printer reported a problem with its status.
class TsplStatusException : public std::exception {
 public:
  explicit TsplStatusException(TsplIssue issue) : issue_(issue) {}
  TsplIssue issue() const { return issue_; }
  const char* what() const noexcept override { return "label printer status"; }

 private:
  TsplIssue issue_;
};

class TestLabelPrinter {
 public:
  virtual ~TestLabelPrinter() = default;
  // One test label titled `title`; throws TsplStatusException for a status
  // problem, anything else when the printer cannot be reached.
  virtual QCoro::Task<void> testLabel(PrinterProfile profile, QString title) = 0;
  // The command language a network printer answers in: tspl, escpos, or
  // none when it is not known. Never fails.
  virtual QCoro::Task<std::optional<PrinterLanguage>> detectLanguage(PrinterProfile profile) = 0;
};

// The audit of a drawer opened without a sale.
class DrawerNoSaleLog {
 public:
  virtual ~DrawerNoSaleLog() = default;
  virtual void drawerOpenedNoSale(nlohmann::ordered_json details) = 0;
};

// Each printer's latest print-test outcome, as the device heartbeat reports it.
struct PrinterTestRecord {
  bool ok = false;
  QDateTime at;
  std::optional<QString> error;  // "print_failed" by default for a failure
};

class PrinterTestRecorder {
 public:
  virtual ~PrinterTestRecorder() = default;
  virtual void recordPrinter(QString profileId, bool ok, std::optional<QString> error = std::nullopt) = 0;
};

// The till's registry of printer tests, in memory for the life of the root.
class PrinterTestOutcomes final : public PrinterTestRecorder {
 public:
  void recordPrinter(QString profileId, bool ok, std::optional<QString> error = std::nullopt) override;
  std::optional<PrinterTestRecord> latest(const QString& profileId) const;

 private:
  QHash<QString, PrinterTestRecord> records_;
};

}  // namespace vel

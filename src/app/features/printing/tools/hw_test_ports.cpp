/*
 * Keeps one print-test record per profile id in a hash; a newer test replaces the older one.
 */
#include "features/printing/tools/hw_test_ports.h"

#include <QCoroTask>

#include <stdexcept>

namespace vel {

void PrinterTestOutcomes::recordPrinter(QString profileId, bool ok, std::optional<QString> error) {
  PrinterTestRecord r;
  r.ok = ok;
  r.at = QDateTime::currentDateTime();
  // A failure always carries a reason: a missing or empty one becomes "print_failed". A reason
  // passed with a success is dropped.
  if (!ok) r.error = error && !error->isEmpty() ? error : std::optional<QString>(QStringLiteral("print_failed"));
  records_.insert(profileId, r);
}

std::optional<PrinterTestRecord> PrinterTestOutcomes::latest(const QString& profileId) const {
  const auto it = records_.constFind(profileId);
  if (it == records_.cend()) return std::nullopt;
  return *it;
}

}  // namespace vel

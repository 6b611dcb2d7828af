/*
 * Moves a saved printer profile to a new network address when a discovered printer looks like the
 * same model, and returns the changed profile, or none when nothing was changed.
 */
#include "features/printing/receipts/receipt_slot_service.h"

#include <QCoroTask>

#include "core/observability/report_caught.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"

namespace vel {

// Keeps only ASCII letters and digits, so "RP-80 X" becomes "rp80x" and a name in another script
// becomes empty.
QString ReceiptSlotService::normalisedModel(const QString& model) {
  QString out;
  for (QChar c : model.toLower())
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) out.append(c);
  return out;
}

bool ReceiptSlotService::sameModel(const QString& discovered, const QString& saved) {
  const QString a = normalisedModel(discovered);
  const QString b = normalisedModel(saved);
  // Very short names are refused because the test below would match them almost anywhere.
  if (a.size() < kMinModelChars || b.size() < kMinModelChars) return false;
  // Either name may be the longer one: "rp80" matches "rp80x" both ways.
  return a.contains(b) || b.contains(a);
}

QCoro::Task<std::optional<PrinterProfile>> ReceiptSlotService::refind(DiscoveredPrinter found, PrinterProfile saved) {
  if (found.transport != PrinterTransport::network || found.address.trimmed().isEmpty()) co_return std::nullopt;
  const std::shared_ptr<BluetoothPosPrinterService> printer = printer_;
  const QList<PrinterProfile> profiles = co_await printer->loadProfiles();

  const QString discoveredModel = found.model.isEmpty() ? found.displayName : found.model;
  if (!sameModel(discoveredModel, saved.model.value_or(QString()))) co_return std::nullopt;
  const QString address = found.address.trimmed();
  // Same host and port, so there is nothing to save.
  if (saved.host.value_or(QString()).trimmed() == address && saved.port == found.port) co_return std::nullopt;

  PrinterProfile::Changes changes;
  changes.host = address;
  changes.port = found.port;
  const PrinterProfile updated = saved.copyWith(changes);

  QList<PrinterProfile> next;
  next.reserve(profiles.size());
  for (const PrinterProfile& p : profiles) next.append(p.id == saved.id ? updated : p);
  printer->saveProfiles(next);

  // Only the active profile is applied at once; others are just saved.
  if (printer->loadActiveProfileId() == std::optional<QString>(saved.id)) {
    try {
      co_await printer->applyProfile(updated);
    } catch (...) {
      // The new address is already saved, so this failure is reported and the profile still
      // returned.
      reportCaught(u"re-applying a printer found at a new address");
    }
  }
  co_return updated;
}

}  // namespace vel

#pragma once
// The devices hub's rows: what each peripheral line and paired screen is
// called, how healthy it reads, the word and tone of its pill, its quick
// test and what to do when it is broken; and the hub's header.
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <vector>

#include "features/printing/scan/peripheral_status.h"
#include "features/printing/scan/store_display_service.h"

namespace vel {

struct HubRow {
  // The status id ("printer:<profile id>", "receiptMissing", "kds", "scale",
  // "scanner", "drawer") or "display:" and the paired screen's id.
  QString id;
  QString icon;
  bool chefHat = false;
  QString title;
  QString subtitle;
  PeripheralHealth health = PeripheralHealth::none;
  std::optional<QString> cause;
  std::optional<PeripheralStatus> status;
  std::optional<PrinterProfile> profile;
  std::optional<PairedDisplay> display;

  bool isPrinter() const { return profile.has_value(); }
  bool isScreen() const { return display.has_value(); }
  bool isScale() const { return status && status->kind == PeripheralKind::scale; }
  // A printer, a screen and the scale have their own settings.
  bool hasAdvanced() const { return isPrinter() || isScreen() || isScale(); }
  bool operator==(const HubRow&) const = default;
};

// What the pill's colour is drawn from.
enum class HubTone { ok, warn, bad, muted };
QString hubToneName(HubTone tone);

// The rows in the registry's order (lines of health none left out, the till
// itself, its weight labels and the customer display never shown, the
// drawer only once a person added one), then the paired screens; an order
// board only where kitchen send is shown.
std::vector<HubRow> hubRows(const std::vector<PeripheralStatus>& statuses, const QList<PairedDisplay>& displays,
                            bool showKitchenSend, bool drawerAdded);

// A healthy row reads "Checking…" (and muted) until a first check ended.
QString hubStateWord(const HubRow& row, bool firstCheckDone);
HubTone hubStateTone(const HubRow& row, bool firstCheckDone);
// None means no quick-test button.
std::optional<QString> hubQuickLabel(const HubRow& row, bool drawerTryOther);
// What a printer's detail code ("paper", "cover", …) asks of the cashier.
QString hubPrinterCause(const QString& detailCode);

struct HubHeader {
  QString icon;  // "warning", "device_hub" or "check_circle"
  HubTone tone = HubTone::muted;
  QString title;
  QString line;  // may be empty
  bool operator==(const HubHeader&) const = default;
};
HubHeader hubHeader(const std::vector<HubRow>& rows, bool checking, bool firstCheckDone);

}  // namespace vel

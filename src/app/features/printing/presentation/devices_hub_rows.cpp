/*
 * Turns peripheral statuses and paired screens into finished rows for the devices hub, then
 * derives the pill, the quick-test label and the header from those rows. hubRows() comes first;
 * hubStateWord(), hubStateTone(), hubQuickLabel() and hubHeader() read the rows it built and ask
 * no device themselves. Nothing is kept between calls but a constant table of cause keys. Titles
 * and subtitles are stored as translated text, so a change of language shows only once the rows
 * are built again.
 */
#include "features/printing/presentation/devices_hub_rows.h"

#include "features/printing/presentation/dev_ui.h"

namespace vel {

namespace {

QString hubText(const char* key, const QStringList& args = {}) { return DevUi::t(QString::fromLatin1(key), args); }

// hubRows() asks this twice for a printer: first together with a missing profile, then alone, so
// the order of those two branches matters.
bool isPrinterKind(PeripheralKind k)
{
  return k == PeripheralKind::receiptPrinter || k == PeripheralKind::kitchenPrinter ||
         k == PeripheralKind::labelPrinter || k == PeripheralKind::barPrinter;
}

}  // namespace

QString hubToneName(HubTone tone)
{
  switch (tone) {
    case HubTone::ok: return QStringLiteral("ok");
    case HubTone::warn: return QStringLiteral("warn");
    case HubTone::bad: return QStringLiteral("bad");
    case HubTone::muted: break;
  }
  return QStringLiteral("muted");
}

QString hubPrinterCause(const QString& detailCode)
{
  // The table holds keys and not texts, so it can be built once while each call still translates
  // into the language of the moment. Two codes, "winOnly" and "winMissing", share one text.
  static const QMap<QString, const char*> causes{
      {QStringLiteral("portClosed"), "devHub.cause.portClosed"},
      {QStringLiteral("noAddress"), "devHub.cause.noAddress"},
      {QStringLiteral("winOnly"), "devHub.cause.winMissing"},
      {QStringLiteral("winMissing"), "devHub.cause.winMissing"},
      {QStringLiteral("cover"), "devHub.cause.cover"},
      {QStringLiteral("usbMissing"), "devHub.cause.usbMissing"},
      {QStringLiteral("usbUnknown"), "devHub.cause.usbUnknown"},
      {QStringLiteral("paper"), "devHub.cause.paper"},
      {QStringLiteral("winError"), "devHub.cause.winError"},
  };
  // A code outside the table, the empty one included, gets the general "other" text, so the result
  // is never left without a key.
  return hubText(causes.value(detailCode, "devHub.cause.other"));
}

std::vector<HubRow> hubRows(const std::vector<PeripheralStatus>& statuses, const QList<PairedDisplay>& displays,
                            bool showKitchenSend, bool drawerAdded)
{
  // Found in a pass of its own because the drawer's row depends on it and the drawer may come
  // before the receipt printer in the list. One receipt printer in error is enough; a warning does
  // not count.
  bool receiptDown = false;
  for (const PeripheralStatus& s : statuses)
    receiptDown = receiptDown || (s.kind == PeripheralKind::receiptPrinter && s.health == PeripheralHealth::error);

  std::vector<HubRow> rows;
  for (const PeripheralStatus& s : statuses) {
    if (s.health == PeripheralHealth::none) continue;
    HubRow r;
    r.id = s.id;
    r.health = s.health;
    r.status = s;
    const bool warn = s.health == PeripheralHealth::warn;
    if (s.kind == PeripheralKind::kds) {
      if (!showKitchenSend) continue;
      r.chefHat = true;
      r.icon = QStringLiteral("restaurant");
      r.title = hubText("devHub.kds.title");
      r.subtitle = hubText(warn ? "devHub.kds.warn" : "devHub.kds.ok");
      r.cause = hubText("devHub.kds.cause");
    } else if (isPrinterKind(s.kind) && !s.profile) {
      // This row gets no profile, so isPrinter() is false for it: its pill uses the general words,
      // and hubQuickLabel() has to know it by its id.
      r.icon = QStringLiteral("print_disabled");
      r.title = hubText("devHub.receiptMissing.title");
      r.subtitle = hubText("devHub.receiptMissing.subtitle");
    } else if (isPrinterKind(s.kind)) {
      r.icon = QStringLiteral("print");
      // Setting the profile is what makes isPrinter() true. It has a value here because the branch
      // above took the printers without one.
      r.profile = s.profile;
      r.title = DevUi::printerTitle(*s.profile);
      // Empty parts are dropped before joining, so the dot appears only between two real texts.
      QStringList parts;
      for (const QString& p : {DevUi::printerPurpose(*s.profile), DevUi::plainName(*s.profile)})
        if (!p.isEmpty()) parts << p;
      r.subtitle = parts.join(QStringLiteral(" · "));
      // Filled in whatever the health, so a working printer's row carries a cause too; a reader
      // has to look at the health before showing it.
      r.cause = hubPrinterCause(s.detailCode());
    } else if (s.kind == PeripheralKind::scale) {
      r.icon = QStringLiteral("store");
      r.title = hubText("devHub.scale.title");
      r.subtitle = hubText(warn ? "devHub.scale.warn" : "devHub.scale.ok");
      r.cause = hubText("devHub.scale.cause");
    } else if (s.kind == PeripheralKind::scanner) {
      r.icon = QStringLiteral("search");
      r.title = hubText("devHub.scanner.title");
      r.subtitle = hubText("devHub.scanner.last", {s.data.value(QStringLiteral("time"))});
    } else if (s.kind == PeripheralKind::drawer) {
      // The drawer nobody added opens through the receipt printer: that
      // printer's row stands for it.
      if (!drawerAdded) continue;
      r.icon = QStringLiteral("inbox");
      r.title = hubText("devHub.drawer.title");
      r.subtitle = hubText(receiptDown ? "devHub.drawer.waits" : "devHub.drawer.ok");
      // Replaces the health copied from the status: the drawer reads warn while a receipt printer
      // is in error and ok otherwise. The untouched value stays in r.status.
      r.health = receiptDown ? PeripheralHealth::warn : PeripheralHealth::ok;
    } else {
      continue;
    }
    rows.push_back(std::move(r));
  }
  for (const PairedDisplay& d : displays) {
    const bool board = d.type == QLatin1String("board");
    if (board && !showKitchenSend) continue;
    HubRow r;
    // The prefix keeps a screen's id from meeting a status id such as "scale" in the same list.
    r.id = QStringLiteral("display:") + d.id;
    r.icon = board ? QStringLiteral("bell") : QStringLiteral("device_hub");
    r.title = hubText(board ? "devHub.display.board" : "devHub.display.cfd");
    r.subtitle = hubText("devHub.display.paired");
    if (!d.name.isEmpty()) r.subtitle += QStringLiteral(" · ") + d.name;
    // A screen is either ok or in error, never warn, and its row has no status, so code that reads
    // row.status must test it first.
    r.health = d.online ? PeripheralHealth::ok : PeripheralHealth::error;
    r.cause = hubText("devHub.display.cause");
    r.display = d;
    rows.push_back(std::move(r));
  }
  return rows;
}

QString hubStateWord(const HubRow& row, bool firstCheckDone)
{
  // Only a healthy row waits for the first check. Warnings and errors are shown at once, even with
  // firstCheckDone false.
  switch (row.health) {
    case PeripheralHealth::ok:
      if (!firstCheckDone) return hubText("devHub.word.checking");
      return hubText(row.isPrinter() ? "devHub.word.workingPrinter" : "devHub.word.working");
    case PeripheralHealth::warn: return hubText("devHub.word.check");
    case PeripheralHealth::error:
      if (row.isPrinter()) return hubText("devHub.word.notPrinting");
      if (row.isScreen()) return hubText("devHub.word.offline");
      return hubText("devHub.word.notWorking");
    case PeripheralHealth::none: break;
  }
  return {};
}

HubTone hubStateTone(const HubRow& row, bool firstCheckDone)
{
  // Has to keep step with hubStateWord(): the muted tone for ok goes with the "checking" word
  // there.
  switch (row.health) {
    case PeripheralHealth::ok: return firstCheckDone ? HubTone::ok : HubTone::muted;
    case PeripheralHealth::warn: return HubTone::warn;
    case PeripheralHealth::error: return HubTone::bad;
    case PeripheralHealth::none: break;
  }
  return HubTone::muted;
}

std::optional<QString> hubQuickLabel(const HubRow& row, bool drawerTryOther)
{
  if (row.isScreen()) return std::nullopt;
  // Tested before isPrinter() because this row has no profile and would otherwise end up with no
  // button.
  if (row.id == QLatin1String("receiptMissing")) return hubText("devHub.quick.connect");
  // An empty optional equals none of the kinds compared below, so a row without a status falls
  // through to the isPrinter() test.
  const std::optional<PeripheralKind> kind = row.status ? std::optional(row.status->kind) : std::nullopt;
  if (kind == PeripheralKind::drawer)
    return drawerTryOther ? DevUi::t(QStringLiteral("hwHub.test.drawerTryOther")) : hubText("devHub.quick.drawer");
  if (kind == PeripheralKind::scanner) return hubText("devHub.quick.scanner");
  if (kind == PeripheralKind::scale) return hubText("devHub.quick.scale");
  if (kind == PeripheralKind::kds) return hubText("devHub.quick.kds");
  if (!row.isPrinter()) return std::nullopt;
  return hubText("devHub.quick.print");
}

// The cases are tried in order of weight: something broken, no rows, first check still running,
// all well. For example, one row in error, two ok and one warn give broken = 1 and working = 2:
// the title for one broken device, and a line that counts 2. The warn row is in neither number.
HubHeader hubHeader(const std::vector<HubRow>& rows, bool checking, bool firstCheckDone)
{
  int broken = 0;
  int working = 0;
  for (const HubRow& r : rows) {
    if (r.health == PeripheralHealth::error) ++broken;
    else if (r.health == PeripheralHealth::ok) ++working;
  }
  HubHeader h;
  if (broken > 0) {
    h.icon = QStringLiteral("warning");
    h.tone = HubTone::bad;
    h.title = broken == 1 ? hubText("devHub.header.oneBroken")
                          : hubText("devHub.header.nBroken", {QString::number(broken)});
    if (working > 0) h.line = hubText("devHub.header.working", {QString::number(working)});
    return h;
  }
  h.icon = QStringLiteral("device_hub");
  if (rows.empty()) {
    h.title = hubText(checking ? "devHub.header.checking" : "devHub.header.none");
    return h;
  }
  // Reached only with rows and none in error. The tone stays at its muted default and the line
  // stays empty, since healthy rows are not yet confirmed.
  if (!firstCheckDone) {
    h.title = hubText("devHub.header.checking");
    return h;
  }
  h.icon = QStringLiteral("check_circle");
  h.tone = HubTone::ok;
  h.title = hubText("devHub.header.all");
  // Counts every row, those in warn included, unlike the working count used above.
  const int n = int(rows.size());
  h.line = hubText(n == 1 ? "devHub.header.countOne" : "devHub.header.count", {QString::number(n)});
  return h;
}

}  // namespace vel

/*
 * Keeps the devices hub's rows, header and results in step with what the till reports, and runs
 * the page's button actions as coroutines. Signals from the ports, checks and actions change the
 * model's fields and then call rebuild(), which makes the rows afresh and splits them into broken
 * and other ones. An action typically passes a PIN gate, awaits the ports, stores a result under
 * the row's id and asks runCheck() for fresh data. The model can be destroyed during a wait, so
 * coroutines hold a QPointer to it and test it before touching its fields again.
 */
#include "features/printing/presentation/devices_hub_model.h"

#include <QtCore/QLocale>

#include <QCoroSignal>
#include <QCoroTask>

#include "core/async/async.h"
#include "core/async/async_notifier.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/printing/presentation/dev_ui.h"
#include "features/printing/presentation/printer_drawer_model.h"
#include "features/printing/presentation/scanner_test_card.h"

namespace vel {

namespace {

QVariant hubRowRole(const QString& v) { return QVariant(v); }

}  // namespace

HubRowsModel::HubRowsModel(QObject* parent)
    : ListModel<HubRowView>(
          [](const HubRowView& r) { return r.id; },
          {{"rowId", [](const HubRowView& r) { return hubRowRole(r.id); }},
           {"icon", [](const HubRowView& r) { return hubRowRole(r.icon); }},
           {"chefHat", [](const HubRowView& r) { return QVariant(r.chefHat); }},
           {"title", [](const HubRowView& r) { return hubRowRole(r.title); }},
           {"subtitle", [](const HubRowView& r) { return hubRowRole(r.subtitle); }},
           {"word", [](const HubRowView& r) { return hubRowRole(r.word); }},
           {"tone", [](const HubRowView& r) { return hubRowRole(r.tone); }},
           {"quickLabel", [](const HubRowView& r) { return hubRowRole(r.quickLabel); }},
           {"advanced", [](const HubRowView& r) { return QVariant(r.advanced); }},
           {"busy", [](const HubRowView& r) { return QVariant(r.busy); }},
           {"hasResult", [](const HubRowView& r) { return QVariant(r.hasResult); }},
           {"resultOk", [](const HubRowView& r) { return QVariant(r.resultOk); }},
           {"resultText", [](const HubRowView& r) { return hubRowRole(r.resultText); }},
           {"cause", [](const HubRowView& r) { return hubRowRole(r.cause); }},
           {"publishPending", [](const HubRowView& r) { return QVariant(r.publishPending); }},
           {"canReplace", [](const HubRowView& r) { return QVariant(r.canReplace); }}},
          parent)
{
}

DevicesHubModel::DevicesHubModel(QObject* parent) : QObject(parent)
{
  // The rows' and the header's words are made in the language of the
  // moment: a switch of language words them again at once, not at the next
  // check.
  connect(&I18n::instance(), &I18n::revisionChanged, this, &DevicesHubModel::rebuild);
}

DevicesHubModel::~DevicesHubModel()
{
  if (scanner_) scanner_->hide();
}

void DevicesHubModel::setPorts(DevicesHubPorts* ports)
{
  if (ports_ == ports) return;
  const bool first = !ports_ && ports;
  ports_ = ports;
  emit portsChanged();
  if (!first) return;
  connect(ports, &DevicesHubPorts::statusesChanged, this, &DevicesHubModel::rebuild);
  connect(ports, &DevicesHubPorts::publishPendingChanged, this, &DevicesHubModel::rebuild);
  connect(ports, &DevicesHubPorts::cardTerminalChanged, this, &DevicesHubModel::changed);
  // Shows the lines the registry has already published, before the first check has answered.
  rebuild();
  runCheck(false);
  timer_ = std::make_unique<ClockTimer>();
  connect(timer_.get(), &ClockTimer::timeout, this, [this] {
    // A tick during a check is dropped. Passed on, it would wait inside runCheck and start a
    // second check straight after the first.
    if (!checking_) runCheck(true);
  });
  timer_->start(kQuietCheckMs);
}

// Gives one wording in the language asked for, not the screen's, because the manager's gate takes
// its title and detail in both Arabic and English.
QString DevicesHubModel::hubWord(bool arabic, const char* key, const QStringList& args)
{
  return translateArabicOrEnglish(arabic, QString::fromLatin1(key), args);
}

bool DevicesHubModel::canApprove() const { return ports_ && ports_->canApprove(); }

bool DevicesHubModel::scaleEnabled() const { return ports_ && ports_->scaleEnabled(); }

QString DevicesHubModel::terminalValue() const { return ports_ ? ports_->cardTerminalValue() : QString(); }

bool DevicesHubModel::terminalOn() const { return ports_ && ports_->cardTerminalOn(); }

bool DevicesHubModel::kitchenShown() const { return ports_ && ports_->showKitchenSend(); }

QObject* DevicesHubModel::scannerCardObject() const { return scanner_.get(); }

QObject* DevicesHubModel::printerDrawerObject() const { return drawer_.get(); }

QString DevicesHubModel::footerText() const
{
  // Both are set together at the end of a check, so this text stays until the first one has ended.
  if (!firstCheckDone_ || !lastCheck_) return DevUi::t(QStringLiteral("devHub.footer.checking"));
  // Latin digits in every language.
  const QString at = QLocale(QLocale::English).toString(lastCheck_->toLocalTime(), QStringLiteral("HH:mm"));
  return DevUi::t(QStringLiteral("devHub.footer.last"), {at});
}

QString DevicesHubModel::pendingTitle() const
{
  if (pending_.isEmpty()) return {};
  const QString name = pending_.first().name.isEmpty() ? DevUi::t(QStringLiteral("devApproval.newDevice"))
                                                       : pending_.first().name;
  return DevUi::t(QStringLiteral("devApproval.waiting"), {name});
}

QString DevicesHubModel::pendingMore() const
{
  // The title already names the first device, so this counts the others: with three waiting it
  // says 2, with one it is empty.
  if (pending_.size() < 2) return {};
  return DevUi::t(QStringLiteral("devApproval.more"), {QString::number(pending_.size() - 1)});
}

std::optional<std::pair<bool, QString>> DevicesHubModel::result(const QString& id) const
{
  const auto it = results_.constFind(id);
  if (it == results_.constEnd()) return std::nullopt;
  // The words are made on each read from the stored key, so a rebuild after a language switch also
  // rewords old results.
  const QString words = it->named ? translateNamed(it->key, *it->named) : DevUi::t(it->key);
  return std::pair{it->ok, words};
}

// The pointer leads into rows_, which rebuild() replaces. It must not be kept across a rebuild or
// a co_await; the coroutines copy the row first.
const HubRow* DevicesHubModel::rowOf(const QString& id) const
{
  for (const HubRow& r : rows_)
    if (r.id == id) return &r;
  return nullptr;
}

// Makes everything the page draws from the current fields. Call it after changing busy_, results_,
// displays_ or drawerTryOther_, since the row views hold copies that are otherwise out of date.
void DevicesHubModel::rebuild()
{
  if (ports_) rows_ = hubRows(ports_->statuses(), displays_, ports_->showKitchenSend(), ports_->drawerAdded());
  else rows_.clear();
  header_ = hubHeader(rows_, checking_, firstCheckDone_);
  const QSet<QString> unsent = ports_ ? ports_->publishPending() : QSet<QString>{};
  std::vector<HubRowView> broken;
  std::vector<HubRowView> other;
  for (const HubRow& r : rows_) {
    HubRowView v;
    v.id = r.id;
    v.icon = r.icon;
    v.chefHat = r.chefHat;
    v.title = r.title;
    v.subtitle = r.subtitle;
    // Until the first check is done, the word and the tone are told so, as a row's health is not
    // yet confirmed by a check.
    v.word = hubStateWord(r, firstCheckDone_);
    v.tone = hubToneName(hubStateTone(r, firstCheckDone_));
    v.quickLabel = hubQuickLabel(r, drawerTryOther_).value_or(QString());
    v.advanced = r.hasAdvanced();
    v.busy = busy_.contains(r.id);
    if (const auto res = result(r.id)) {
      v.hasResult = true;
      v.resultOk = res->first;
      v.resultText = res->second;
    }
    v.cause = r.cause.value_or(QString());
    // publishPending() holds profile ids, not row ids, so a row without a profile is never marked.
    v.publishPending = r.profile && unsent.contains(r.profile->id);
    // A replacement is offered only once a test or a fix of this printer has failed, not merely
    // because its line reports an error.
    v.canReplace = r.isPrinter() && v.hasResult && !v.resultOk;
    (r.health == PeripheralHealth::error ? broken : other).push_back(std::move(v));
  }
  // Both lists are filled before changed is emitted, because showOtherCaption reads their row
  // counts when the page reacts to it.
  broken_.replace(std::move(broken));
  other_.replace(std::move(other));
  emit changed();
}

// Asks are numbered so that waiting callers can share a check. Say ask 1 is running when asks 2
// and 3 arrive: it ends with checksAnswered_ at 1, too low for both. The first to wake starts a
// check that covers asks up to 3; the other waits once more, finds 3 answered and returns. Three
// asks take two checks.
QCoro::Task<void> DevicesHubModel::runCheck(bool quiet)
{
  if (!ports_) co_return;
  QPointer<DevicesHubModel> self(this);
  // A check already running may have read the devices before the change
  // that asks for this one (a repair just saved): wait for it, then check
  // again, unless a check that started after this ask ends meanwhile.
  const quint64 asked = ++checksAsked_;
  while (checking_) {
    co_await qCoro(&checkDone_, &AsyncNotifier::fired);
    if (!self) co_return;
    if (checksAnswered_ >= asked) co_return;
  }
  // Every ask made so far is answered by this check, as it reads the devices only from here on.
  // Asks made later get a higher number and need another check.
  const quint64 answers = checksAsked_;
  checking_ = true;
  quietRun_ = quiet;
  // A quiet check leaves the page untouched until its answers are in, so no spinner flashes up.
  if (!quiet) rebuild();
  QPointer<DevicesHubPorts> ports = ports_;
  QList<PairedDisplay> displays = displays_;
  QList<PendingDevice> pending = pending_;
  // The three run together; each is awaited, so none is left running alone.
  QCoro::Task<void> lines = ports->refreshStatuses(true);
  QCoro::Task<QList<PairedDisplay>> screens = ports->listDisplays();
  QCoro::Task<QList<PendingDevice>> waiting = ports->pendingDevices();
  bool failed = false;
  // Each wait has its own try, so a failure in one call still lets the other two be awaited to
  // their end.
  try {
    co_await lines;
  } catch (...) {
    failed = true;
    reportCaught(u"refreshing the devices hub's lines");
  }
  QList<PairedDisplay> gotScreens;
  try {
    gotScreens = co_await screens;
  } catch (...) {
    failed = true;
    reportCaught(u"listing the devices hub's screens");
  }
  QList<PendingDevice> gotWaiting;
  try {
    gotWaiting = co_await waiting;
  } catch (...) {
    failed = true;
    reportCaught(u"listing the devices waiting for approval");
  }
  // One failure keeps both old lists, even if one of the new ones arrived, so a lost connection
  // does not make paired screens or waiting devices vanish from the page.
  if (!failed) {
    displays = std::move(gotScreens);
    pending = std::move(gotWaiting);
  }
  if (!self) co_return;
  displays_ = std::move(displays);
  pending_ = std::move(pending);
  // These two are set before the signal below, since the waiting callers read both as soon as they
  // wake.
  checking_ = false;
  checksAnswered_ = answers;
  emit checkDone_.fired();
  quietRun_ = false;
  firstCheckDone_ = true;
  lastCheck_ = Clock::now();
  rebuild();
}

QCoro::Task<bool> DevicesHubModel::ownerGate(const char* titleKey)
{
  if (!ports_) co_return false;
  // With nobody signed in, the action goes ahead without a PIN; with no ports at all it is
  // refused.
  if (!ports_->signedIn()) co_return true;
  const QString ar = hubWord(true, titleKey);
  const QString en = hubWord(false, titleKey);
  const QString none;
  co_return co_await ports_->managerGate(ar, en, none, none);
}

QCoro::Task<void> DevicesHubModel::runQuickTest(QString id)
{
  QPointer<DevicesHubModel> self(this);
  // This row stands for a printer that is not there, so there is nothing to test: its button opens
  // the connect wizard instead.
  if (id == QLatin1String("receiptMissing")) {
    const QString printerKind = QStringLiteral("printer");
    const std::optional<PrinterProfile> none;
    co_await runConnect(printerKind, none);
    co_return;
  }
  const HubRow* found = rowOf(id);
  if (!found || !found->status || busy_.contains(id) || !ports_) co_return;
  // A copy, because the rebuilds below replace rows_ while this coroutine still needs the row's
  // kind and profile.
  const HubRow row = *found;
  QPointer<DevicesHubPorts> ports = ports_;
  const PeripheralKind kind = row.status->kind;
  if (kind == PeripheralKind::scanner) {
    // The scanner test has no end of its own here: the card only notes that a scan passed, and
    // closeScannerTest() turns that note into the row's result. The row is therefore not marked
    // busy.
    scannerRow_ = id;
    scannerPassed_ = false;
    scanner_ = std::make_unique<ScannerTestCard>(
        [ports] { return ports ? ports->scannerSettings() : ScannerSettings{}; },
        [self] {
          if (!self) return;
          self->scannerPassed_ = true;
          if (self->ports_) self->ports_->markScan();
        });
    scanner_->show();
    emit changed();
    co_return;
  }
  if (kind == PeripheralKind::drawer) {
    const QString drawerAr = hubWord(true, "devHub.gate.drawer");
    const QString drawerEn = hubWord(false, "devHub.gate.drawer");
    // Goes straight to the manager's gate, not through ownerGate(), so opening the drawer asks for
    // the PIN even with nobody signed in.
    const bool allowed = co_await ports->managerGate(drawerAr, drawerEn);
    if (!allowed || !self) co_return;
  }
  // Tested again because the PIN wait lets a second tap on the same row get this far first.
  if (busy_.contains(id)) co_return;
  busy_.insert(id);
  // The old result goes before the test starts, so the row does not show it beside the busy state.
  results_.remove(id);
  rebuild();
  HwTestResult r;
  try {
    if (kind == PeripheralKind::kds) r = co_await ports->testKds();
    else if (kind == PeripheralKind::scale) r = co_await ports->testScale();
    else if (kind == PeripheralKind::drawer) r = co_await ports->testDrawer(drawerTryOther_);
    else if (row.profile) r = co_await ports->testPrint(*row.profile);
    else r = HwTestResult{false, QStringLiteral("hwHub.test.printFail"), {}};
  } catch (...) {
    reportCaught(u"a devices hub quick test");
    r = HwTestResult{false, kind == PeripheralKind::drawer ? QStringLiteral("hwHub.test.drawerFail")
                                                           : QStringLiteral("hwHub.test.printFail"), {}};
  }
  if (!self) co_return;
  busy_.remove(id);
  QHash<QString, QString> named;
  for (auto it = r.params.cbegin(); it != r.params.cend(); ++it) named.insert(it.key(), it.value());
  // named is set even when the test gave no parameters, so result() words these lines through
  // translateNamed().
  results_.insert(id, {r.ok, r.key, named});
  // The test's answer picks the way for the next one: "1" makes the next testDrawer() call get
  // true, and the button's label follows. Any other answer, or a test that threw, sets it back to
  // false.
  if (kind == PeripheralKind::drawer) drawerTryOther_ = r.params.value(QStringLiteral("tryOther")) == QLatin1String("1");
  rebuild();
  if (ports) co_await ports->refreshStatuses(false);
}

void DevicesHubModel::closeScannerTest()
{
  if (!scanner_) return;
  scanner_->hide();
  // The card goes after the dialog let go of it.
  scanner_.release()->deleteLater();
  // Closing the card without a scan is not a failure: the row just loses its earlier result.
  if (scannerPassed_) results_.insert(scannerRow_, {true, QStringLiteral("scan.testPassed"), std::nullopt});
  else results_.remove(scannerRow_);
  rebuild();
  if (ports_) ports_->refreshStatuses(false);
}

QCoro::Task<void> DevicesHubModel::runFix(QString id)
{
  if (busy_.contains(id) || !ports_) co_return;
  const HubRow* found = rowOf(id);
  if (!found) co_return;
  const HubRow row = *found;
  QPointer<DevicesHubModel> self(this);
  QPointer<DevicesHubPorts> ports = ports_;
  busy_.insert(id);
  results_.remove(id);
  rebuild();
  // Starts as true so that a row which is no longer in the list after the check counts as not
  // fixed.
  bool stillFailing = true;
  try {
    // Without a profile, only a kitchen screen and a scale have a repair step. Other rows are
    // simply checked again.
    if (!row.profile) {
      if (row.status && row.status->kind == PeripheralKind::kds) co_await ports->refreshKitchen();
      else if (row.isScale()) co_await ports->startScale();
    } else {
      PrinterProfile profile = *row.profile;
      const DiagReport report = co_await ports->diagnose(profile);
      // profile carries the newest version through the steps: the diagnosis may replace it here,
      // and a move to a new place may replace it again below.
      if (report.fixedProfile) profile = *report.fixedProfile;
      if (!report.allGood() && profile.transport == PrinterTransport::network && ports) {
        QCoro::Task<std::optional<DiscoveredDevice>> finding = ports->refind(profile);
        // There are two levels of optional: the outer one is empty when the 20 seconds ran out,
        // the inner one when the search ended without finding the printer. Only when both are
        // filled is there a device to move to.
        const std::optional<std::optional<DiscoveredDevice>> found = co_await withTimeout(std::move(finding), kRefindMs);
        if (found && *found && ports) {
          const DiscoveredDevice device = **found;
          if (std::optional<PrinterProfile> moved = co_await ports->moveToFound(device, profile)) profile = *moved;
        }
      }
      // Only the printer in use is applied again; fixing another one must not make it the active
      // printer.
      if (ports && ports->activeProfileId() == profile.id) {
        // Has its own try, so a failure to apply still lets the check below decide whether the
        // printer works.
        try {
          co_await ports->applyProfile(profile);
        } catch (...) {
          reportCaught(u"making the fixed printer active again");
        }
      }
    }
    if (self) {
      co_await runCheck(false);
      if (self) {
        // Made afresh rather than read from rows_: a check wakes its waiting callers before it
        // rebuilds, so rows_ may still show the state from before the fix.
        const std::vector<HubRow> now = hubRows(ports_->statuses(), displays_, ports_->showKitchenSend(), ports_->drawerAdded());
        for (const HubRow& r : now)
          if (r.id == id) stillFailing = r.health == PeripheralHealth::error;
      }
    }
  } catch (...) {
    reportCaught(u"fixing a device from the devices hub");
    stillFailing = true;
  }
  if (!self) co_return;
  busy_.remove(id);
  // The row's health after the check decides, not the steps: a repair step that did nothing still
  // counts as success if the error is gone.
  if (!stillFailing) results_.insert(id, {true, QStringLiteral("devHub.fix.ok"), std::nullopt});
  else if (row.profile) results_.insert(id, {false, QStringLiteral("devHub.fix.stillPrinter"), std::nullopt});
  else results_.insert(id, {false, QStringLiteral("devHub.fix.stillNot"), std::nullopt});
  rebuild();
}

QCoro::Task<void> DevicesHubModel::runAdvanced(QString id)
{
  const HubRow* found = rowOf(id);
  if (!found || !ports_) co_return;
  const HubRow row = *found;
  QPointer<DevicesHubModel> self(this);
  QPointer<DevicesHubPorts> ports = ports_;
  const char* gateKey = "devHub.gate.deviceAdvanced";
  const bool allowed = co_await ownerGate(gateKey);
  if (!allowed || !self || !ports) co_return;
  if (row.isPrinter()) {
    if (row.profile) co_await showPrinterDrawer(*row.profile);
    // Leaves without the check at the end, because showPrinterDrawer() does its own once the
    // drawer has closed.
    co_return;
  } else if (row.isScale()) {
    co_await ports->openScaleSettings();
  } else if (row.isScreen()) {
    const bool remove = co_await ports->confirmRemoveScreen(row.display->name);
    if (!remove || !self || !ports) co_return;
    const bool removed = co_await ports->removeDisplay(row.display->id);
    if (!self) co_return;
    // A failed removal leaves its message on the row, and the check below follows either way.
    // Declining the question above ends here without one.
    if (!removed) {
      results_.insert(id, {false, QStringLiteral("devHub.unpairFailed"), std::nullopt});
      rebuild();
    }
  }
  if (self) co_await runCheck(false);
}

QCoro::Task<void> DevicesHubModel::showPrinterDrawer(PrinterProfile profile)
{
  // One drawer at a time: a second request while one is open is dropped, not queued.
  if (drawer_ || !ports_) co_return;
  QPointer<DevicesHubModel> self(this);
  drawer_ = std::make_unique<PrinterDrawerModel>(ports_->drawerPorts(), std::move(profile), [self] {
    if (self) self->runCheck(false);
  });
  // After the wait this pointer is only compared with drawer_, to release the drawer this call
  // opened and not another one.
  PrinterDrawerModel* drawer = drawer_.get();
  const std::unique_ptr<AsyncNotifier> ended = notifierForEndOf(drawer, &PrinterDrawerModel::closed);
  drawer->start();
  emit changed();
  co_await qCoro(ended.get(), &AsyncNotifier::fired);
  if (!self) co_return;
  // The panel lets go of the drawer first.
  if (drawer_.get() == drawer) drawer_.release()->deleteLater();
  emit changed();
  co_await runCheck(false);
}

void DevicesHubModel::closePrinterDrawer()
{
  // Only asks the drawer to close. showPrinterDrawer(), which waits for that, lets go of it and
  // checks again.
  if (drawer_) drawer_->close();
}

QCoro::Task<void> DevicesHubModel::runPageAdvanced()
{
  QPointer<DevicesHubModel> self(this);
  const char* gateKey = "devHub.gate.advanced";
  const bool allowed = co_await ownerGate(gateKey);
  if (!allowed || !self) co_return;
  advancedOpen_ = true;
  emit changed();
}

void DevicesHubModel::closeAdvanced()
{
  // The sheet's entries call this first in any case, so with the sheet already closed it emits
  // nothing.
  if (!advancedOpen_) return;
  advancedOpen_ = false;
  emit changed();
}

void DevicesHubModel::openReceiptLayout()
{
  closeAdvanced();
  if (ports_) ports_->openReceiptLayout();
}

void DevicesHubModel::addPrinterByAddress()
{
  closeAdvanced();
  runConnect(QStringLiteral("printer"), std::nullopt);
}

void DevicesHubModel::openCardTerminal()
{
  closeAdvanced();
  if (ports_) ports_->openCardTerminal();
}

void DevicesHubModel::openScaleSettings()
{
  closeAdvanced();
  if (ports_) ports_->openScaleSettings();
}

void DevicesHubModel::replace(const QString& id)
{
  const HubRow* row = rowOf(id);
  if (!row || !row->profile) return;
  // The profile is copied into the coroutine's own parameter, so the row may be replaced while the
  // PIN or the wizard is open.
  runConnect(QStringLiteral("printer"), row->profile);
}

QCoro::Task<void> DevicesHubModel::runConnect(QString kind, std::optional<PrinterProfile> replacing)
{
  QPointer<DevicesHubModel> self(this);
  QPointer<DevicesHubPorts> ports = ports_;
  const char* gateKey = "devHub.gate.connect";
  const bool allowed = co_await ownerGate(gateKey);
  if (!allowed || !self || !ports) co_return;
  const bool changedSomething = co_await ports->connectDevice(kind, std::move(replacing));
  // A wizard that was left without saving or pairing changed nothing, so no check is needed.
  if (changedSomething && self) co_await runCheck(false);
}

QCoro::Task<void> DevicesHubModel::runDecide(bool approve)
{
  if (pendingBusy_ || pending_.isEmpty() || !ports_) co_return;
  // A copy, because a check that ends during the PIN wait replaces pending_. The decision then
  // still goes to the device named in the gate's title.
  const PendingDevice device = pending_.first();
  QPointer<DevicesHubModel> self(this);
  QPointer<DevicesHubPorts> ports = ports_;
  const bool arabic = !DevUi::en();
  const char* titleKey = approve ? "devApproval.approveTitle" : "devApproval.rejectTitle";
  const QString nameAr = device.name.isEmpty() ? hubWord(true, "devApproval.newDevice") : device.name;
  const QString nameEn = device.name.isEmpty() ? hubWord(false, "devApproval.newDevice") : device.name;
  const QString titleAr = hubWord(true, titleKey, {nameAr});
  const QString titleEn = hubWord(false, titleKey, {nameEn});
  const QString detailAr = hubWord(true, "devApproval.detail");
  const QString detailEn = hubWord(false, "devApproval.detail");
  const bool allowed = co_await ports->managerGate(titleAr, titleEn, detailAr, detailEn);
  // pendingBusy_ is set only after the PIN, so two taps can both reach the gate. This second test
  // lets just one of them decide.
  if (!allowed || !self || !ports || pendingBusy_) co_return;
  pendingBusy_ = true;
  pendingError_.reset();
  emit changed();
  const std::optional<QString> approver = ports->lastApproverId();
  const std::optional<QString> answer = co_await ports->decide(device, approve, approver, arabic);
  if (!self) co_return;
  pendingBusy_ = false;
  // No answer means the decision went through, and the check below fetches the list again.
  // Otherwise the answer is shown as the error and the device stays in the list for another try.
  pendingError_ = answer;
  emit changed();
  if (!answer) co_await runCheck(false);
}

}  // namespace vel

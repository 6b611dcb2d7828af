/*
 * Moves the wizard through its steps: step 1 offers the kinds, step 2 sets the chosen device up,
 * step 3 shows the test. The view's actions change the private state and call redraw(), which
 * rebuilds the list models and emits stateChanged so that the properties are read again. Slow work
 * runs in coroutines; those that go on using the flow after a wait hold a shared pointer to it and
 * check open_, because the dialog may have closed meanwhile. For printers, the scan's station
 * supplies the findings, and its changed signal leads back into redraw().
 */
#include "features/printing/presentation/connect_device_flow.h"

#include <QtCore/QRegularExpression>

#include <QCoroTask>

#include "core/async/async.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "features/printing/presentation/dev_ui.h"
#include "features/printing/scan/device_publish_queue.h"
#include "features/printing/scan/print_station_controller.h"

namespace vel {

namespace {

QString flowText(const char* key, const QStringList& args = {}) { return DevUi::t(QString::fromLatin1(key), args); }

// These names are what the view sends to choose() and reads back as the kind property. kindTiles()
// spells them again as literals, so a renamed or added kind has to be changed there and in the
// list in flowKindOf() as well.
const char* flowKindName(ConnectKind k)
{
  switch (k) {
    case ConnectKind::printer: return "printer";
    case ConnectKind::drawer: return "drawer";
    case ConnectKind::scanner: return "scanner";
    case ConnectKind::scale: return "scale";
    case ConnectKind::customerDisplay: return "customerDisplay";
    case ConnectKind::orderBoard: return "orderBoard";
    case ConnectKind::payment: return "payment";
  }
  return "";
}

// Reads a name back by comparing it with flowKindName() for each kind listed, so the two
// directions cannot drift apart. An unknown name gives nullopt, which choose() ignores.
std::optional<ConnectKind> flowKindOf(const QString& name)
{
  for (ConnectKind k : {ConnectKind::printer, ConnectKind::drawer, ConnectKind::scanner, ConnectKind::scale,
                        ConnectKind::customerDisplay, ConnectKind::orderBoard, ConnectKind::payment})
    if (name == QLatin1String(flowKindName(k))) return k;
  return std::nullopt;
}

const char* flowRoleName(ConnectDeviceFlow::Role r)
{
  switch (r) {
    case ConnectDeviceFlow::Role::receipt: return "receipt";
    case ConnectDeviceFlow::Role::kitchen: return "kitchen";
    case ConnectDeviceFlow::Role::both: return "both";
    case ConnectDeviceFlow::Role::label: return "label";
  }
  return "";
}

}  // namespace

// Only prepares the models and signal links. No device work starts here, because
// shared_from_this() throws std::bad_weak_ptr until a shared pointer owns the flow; begin() starts
// that work later.
ConnectDeviceFlow::ConnectDeviceFlow(ConnectDevicePorts& ports, std::optional<ConnectKind> start,
                                     std::optional<PrinterProfile> replacing)
    : ports_(ports),
      start_(start),
      replacing_(std::move(replacing)),
      kinds_([](const ConnectKindTile& t) { return t.kind; },
             {{"kind", [](const ConnectKindTile& t) { return QVariant(t.kind); }},
              {"title", [](const ConnectKindTile& t) { return QVariant(t.title); }},
              {"subtitle", [](const ConnectKindTile& t) { return QVariant(t.subtitle); }},
              {"icon", [](const ConnectKindTile& t) { return QVariant(t.icon); }},
              {"byCode", [](const ConnectKindTile& t) { return QVariant(t.byCode); }}}),
      candidates_([](const ConnectCandidateRow& r) { return r.key; },
                  {{"key", [](const ConnectCandidateRow& r) { return QVariant(r.key); }},
                   {"name", [](const ConnectCandidateRow& r) { return QVariant(r.name); }},
                   {"detail", [](const ConnectCandidateRow& r) { return QVariant(r.detail); }},
                   {"lan", [](const ConnectCandidateRow& r) { return QVariant(r.lan); }},
                   {"selected", [](const ConnectCandidateRow& r) { return QVariant(r.selected); }},
                   {"rtl", [](const ConnectCandidateRow& r) { return QVariant(r.rtl); }}}),
      roles_([](const ConnectRoleOption& o) { return o.role; },
             {{"role", [](const ConnectRoleOption& o) { return QVariant(o.role); }},
              {"label", [](const ConnectRoleOption& o) { return QVariant(o.label); }},
              {"line", [](const ConnectRoleOption& o) { return QVariant(o.line); }},
              {"chosen", [](const ConnectRoleOption& o) { return QVariant(o.chosen); }}}),
      drawerChips_([](const ConnectDrawerChip& c) { return c.key; },
                   {{"key", [](const ConnectDrawerChip& c) { return QVariant(c.key); }},
                    {"label", [](const ConnectDrawerChip& c) { return QVariant(c.label); }},
                    {"selected", [](const ConnectDrawerChip& c) { return QVariant(c.selected); }}})
{
  kinds_.replace(std::vector<ConnectKindTile>());
  // The remaining time of a pairing code is worked out when it is read, so each tick only has to
  // make the view read it again.
  connect(&pairTick_, &ClockTimer::timeout, this, [this] { redraw(); });
  connect(&pairPoll_, &ClockTimer::timeout, this, [this] { checkPaired(pairType()); });
  // Every text follows the UI language.
  connect(&I18n::instance(), &I18n::revisionChanged, this, [this] { redraw(); });
  redraw();
}

ConnectDeviceFlow::~ConnectDeviceFlow()
{
  // The link is cut first, so that disposing the station cannot call redraw() on a flow that is
  // being destroyed. close() leaves station_ set, so dispose() has to tolerate a second call.
  if (station_) {
    disconnect(stationLink_);
    station_->dispose();
  }
}

void ConnectDeviceFlow::begin()
{
  if (start_) chooseKind(*start_);
}

QString ConnectDeviceFlow::kindName() const { return kind_ ? QString::fromLatin1(flowKindName(*kind_)) : QString(); }

// Worded each time it is read, from keys rather than stored text. A compose function takes
// precedence over the key; otherwise the argument keys are translated first and then placed in the
// main text, and the note follows after a space.
QString ConnectDeviceFlow::resultText() const
{
  if (!result_) return {};
  if (result_->compose) return result_->compose();
  QStringList args;
  for (const QString& k : result_->argKeys) args << DevUi::t(k);
  QString text = DevUi::t(result_->key, args);
  if (result_->note)
    text += QLatin1Char(' ') + (*result_->note == u"savedPending" ? DevicePublishStrings::t(*result_->note)
                                                                   : DevUi::t(*result_->note));
  return text;
}

QString ConnectDeviceFlow::roleName() const { return role_ ? QString::fromLatin1(flowRoleName(*role_)) : QString(); }

QList<ConnectKindTile> ConnectDeviceFlow::kindTiles() const
{
  QList<ConnectKindTile> out;
  // The title's key is built from the kind's name, so "scale" needs a text under
  // "connect.kind.scale".
  const auto tile = [&out](const char* kind, const char* icon, bool byCode, QString subtitle) {
    out.append({QString::fromLatin1(kind), flowText((QByteArray("connect.kind.") + kind).constData()), subtitle,
                QString::fromLatin1(icon), byCode});
  };
  tile("printer", "print", false,
       flowText(ports_.kitchenOrTables() ? "connect.kind.printerSubKitchen" : "connect.kind.printerSub"));
  tile("drawer", "inbox", false, flowText("connect.kind.drawerSub"));
  tile("scanner", "qr_code_scanner", false, flowText("connect.kind.scannerSub"));
  if (ports_.scaleEnabled()) tile("scale", "scale", false, flowText("connect.kind.scaleSub"));
  // The two screens paired by code are offered only while signed in, and the order board also
  // needs kitchen sending to be shown.
  const bool token = ports_.signedIn();
  if (token) tile("customerDisplay", "connected_tv", true, flowText("connect.kind.customerDisplaySub"));
  if (token && ports_.showKitchenSend()) tile("orderBoard", "campaign", true, flowText("connect.kind.orderBoardSub"));
  tile("payment", "credit_card", false, flowText("connect.kind.paymentSub"));
  return out;
}

QList<ScanFinding> ConnectDeviceFlow::candidateFindings() const
{
  QList<ScanFinding> out;
  if (!station_) return out;
  // A network finding needs both host and port; another one needs its system entry and a known
  // connection type. Findings not marked as POS devices are left out whatever their connection is.
  for (const ScanFinding& f : station_->findings()) {
    if (!f.pos) continue;
    if (f.connection == ScanConnection::lan ? (f.host && f.port) : (f.system && f.connection != ScanConnection::other))
      out.append(f);
  }
  return out;
}

QString ConnectDeviceFlow::candidateName(const ScanFinding& f)
{
  const QString model = f.model.value_or(QString()).trimmed();
  if (!model.isEmpty()) return model;
  const QString name = f.name.trimmed();
  // Matches four groups of one to three digits joined by dots, without checking their range. Such
  // a name yields an empty string, and redraw() then puts a general printer label in its place.
  static const QRegularExpression bareIp(QStringLiteral(R"(^\d{1,3}(\.\d{1,3}){3}$)"));
  return bareIp.match(name).hasMatch() ? QString() : name;
}

// A language the printer answered with outranks its model name. An entry without a value means
// that the probe got no answer, so the guess from model and name decides, as it does before any
// probe.
bool ConnectDeviceFlow::isLabelPrinter(const ScanFinding& f) const
{
  if (const auto it = languages_.constFind(f.key); it != languages_.constEnd() && it->has_value())
    return **it == PrinterLanguage::tspl;
  return looksLikeTsplModel(f.model.value_or(QString()) + QLatin1Char(' ') + candidateName(f));
}

// Gives TSPL even when only the model name points to it, but ESC/POS only when the printer itself
// answered so. With neither, nullopt goes to the station as "not known".
std::optional<PrinterLanguage> ConnectDeviceFlow::languageOf(const ScanFinding& f) const
{
  if (isLabelPrinter(f)) return PrinterLanguage::tspl;
  if (const auto it = languages_.constFind(f.key); it != languages_.constEnd() && *it == PrinterLanguage::escpos)
    return PrinterLanguage::escpos;
  return std::nullopt;
}

std::set<PrinterRole> ConnectDeviceFlow::rolesFor(std::optional<Role> role)
{
  if (!role) return {};
  switch (*role) {
    case Role::receipt: return {PrinterRole::receipt};
    case Role::kitchen: return {PrinterRole::kitchen};
    case Role::both: return {PrinterRole::receipt, PrinterRole::kitchen};
    case Role::label: return {PrinterRole::label};
  }
  return {};
}

// Looks the key up in the current findings each time, so the data is as fresh as the last scan.
// The key can outlive its finding: selected_ may be set while this returns nullopt, so callers
// must handle both.
std::optional<ScanFinding> ConnectDeviceFlow::selectedFinding() const
{
  if (!selected_ || !station_) return std::nullopt;
  for (const ScanFinding& f : station_->findings())
    if (f.key == *selected_) return f;
  return std::nullopt;
}

// No station yet counts as looking, because startPrinterScan() may first spend up to 1.2 seconds
// testing the receipt printer before it creates one.
bool ConnectDeviceFlow::looking() const { return !station_ || station_->scanning(); }

QString ConnectDeviceFlow::searchTitle() const
{
  // Findings win over the running scan: with one printer found, the title says so even while the
  // search goes on. "None" appears only once the scan has stopped with nothing found.
  const qsizetype n = candidateFindings().size();
  if (looking() && n == 0) return flowText("connect.search.looking");
  if (n == 0) return flowText("connect.search.none");
  if (n == 1) return flowText("connect.search.one");
  return flowText("connect.search.many", {QString::number(n)});
}

QString ConnectDeviceFlow::searchSubtitle() const
{
  return !candidateFindings().isEmpty() || looking() ? flowText("connect.search.pick") : flowText("connect.search.advice");
}

// Warns when labels were chosen for a printer whose model suggests TSPL but which answered as
// ESC/POS. That answer makes isLabelPrinter() false, which is why the label role is offered here
// beside the receipt roles.
bool ConnectDeviceFlow::receiptModeWarning() const
{
  if (role_ != Role::label) return false;
  const std::optional<ScanFinding> f = selectedFinding();
  if (!f) return false;
  const auto it = languages_.constFind(f->key);
  if (it == languages_.constEnd() || *it != PrinterLanguage::escpos) return false;
  return looksLikeTsplModel(f->model.value_or(QString()) + QLatin1Char(' ') + candidateName(*f));
}

// Also decides what primary() may do: for kinds other than printers, an empty label means that
// pressing does nothing. A printer at step 3 has no label while the test runs, nor while the user
// is still being asked whether the slip came out.
QString ConnectDeviceFlow::primaryLabel() const
{
  if (!kind_) return {};
  switch (*kind_) {
    case ConnectKind::printer:
      if (step_ == 2) return flowText("connect.printTest");
      if (step_ == 3 && result_ && result_->ok && confirmed_) return flowText("connect.done");
      if (step_ == 3 && result_ && !result_->ok) return flowText("connect.printAgain");
      return {};
    case ConnectKind::payment: return flowText("connect.done");
    case ConnectKind::customerDisplay:
    case ConnectKind::orderBoard: return paired_ ? flowText("connect.done") : QString();
    default: return step_ == 3 ? flowText("connect.done") : QString();
  }
}

bool ConnectDeviceFlow::primaryEnabled() const
{
  if (busy_) return false;
  if (kind_ == ConnectKind::printer && step_ == 2) return selected_.has_value() && role_.has_value();
  return true;
}

QString ConnectDeviceFlow::testSubtitle() const
{
  const std::optional<ScanFinding> f = selectedFinding();
  return f ? candidateName(*f) : QString();
}

void ConnectDeviceFlow::redraw()
{
  // After close() the rows stay as they were, and late timer, language or station signals change
  // nothing.
  if (!open_) return;
  const QList<ConnectKindTile> tiles = kindTiles();
  kinds_.replace(std::vector<ConnectKindTile>(tiles.begin(), tiles.end()));
  std::vector<ConnectCandidateRow> rows;
  for (const ScanFinding& f : candidateFindings()) {
    ConnectCandidateRow r;
    r.key = f.key;
    r.name = candidateName(f);
    static const QRegularExpression arabic(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
    // Tested before the fallback text is filled in, so the direction follows the device's own name
    // and not the language of the interface.
    r.rtl = arabic.match(r.name).hasMatch();
    if (r.name.isEmpty()) r.name = flowText("connect.printer");
    r.lan = f.connection == ScanConnection::lan;
    QStringList parts;
    if (identifying_.contains(f.key))
      parts << flowText("connect.identifying");
    else
      parts << flowText(isLabelPrinter(f) ? "connect.labelPrinter" : "connect.receiptPrinter");
    parts << DevUi::connectionWord(r.lan ? PrinterTransport::network : PrinterTransport::system);
    // station_ needs no null check in this loop: without a station candidateFindings() is empty.
    if (station_->profileFor(f)) parts << flowText("connect.alreadyAdded");
    r.detail = parts.join(QStringLiteral(" · "));
    r.selected = selected_ == f.key;
    rows.push_back(r);
  }
  candidates_.replace(rows);
  std::vector<ConnectRoleOption> options;
  const std::optional<ScanFinding> sel = selectedFinding();
  const auto option = [this, &options](Role r, const char* label, QString line) {
    options.push_back({QString::fromLatin1(flowRoleName(r)), flowText(label), line, role_ == r});
  };
  // A known label printer gets the label role alone, any other selected printer gets all four, and
  // with nothing selected the list is empty. The receipt line tells what will happen to the
  // present receipt printer: there is none, it is down and gets replaced, or it works and this one
  // becomes the receipt printer.
  if (sel && isLabelPrinter(*sel)) {
    option(Role::label, "connect.role.label", flowText("connect.role.labelOnly"));
  } else if (sel) {
    option(Role::receipt, "connect.role.receipt",
           flowText(!receipt_ ? "connect.role.receiptNew" : receiptDown_ ? "connect.role.receiptReplaces"
                                                                          : "connect.role.receiptBecomes"));
    option(Role::kitchen, "connect.role.kitchen", flowText("connect.role.kitchenLine"));
    option(Role::both, "connect.role.both", flowText("connect.role.bothLine"));
    option(Role::label, "connect.role.label", flowText("connect.role.labelLine"));
  }
  roles_.replace(options);
  fillDrawerChips();
  emit stateChanged();
}

void ConnectDeviceFlow::choose(const QString& kind)
{
  if (const std::optional<ConnectKind> k = flowKindOf(kind)) chooseKind(*k);
}

QCoro::Task<void> ConnectDeviceFlow::chooseKind(ConnectKind kind)
{
  // The kind and step are set and drawn before anything is awaited, so the page changes at once
  // while the device work starts behind it.
  kind_ = kind;
  step_ = 2;
  result_.reset();
  redraw();
  if (kind == ConnectKind::scanner) {
    // A weak pointer, because the flow owns the card that holds these callbacks; a shared pointer
    // here would form a cycle and neither would be freed.
    QPointer<ConnectDeviceFlow> me(this);
    scannerCard_ = std::make_unique<ScannerTestCard>([me] { return me ? me->ports_.scannerSettings() : ScannerSettings{}; },
                                                     [me] {
                                                       if (!me || !me->open_) return;
                                                       me->ports_.markScan();
                                                       me->changed_ = true;
                                                       // A successful scan goes straight to step 3 without
                                                       // a result_, and the primary button then reads
                                                       // "done" because the step alone decides it for a
                                                       // scanner.
                                                       me->step_ = 3;
                                                       me->redraw();
                                                     });
    scannerCard_->show();
    redraw();
  }
  if (kind == ConnectKind::customerDisplay || kind == ConnectKind::orderBoard) co_await startPairing(pairType());
  if (kind == ConnectKind::printer) co_await startPrinterScan();
  if (kind == ConnectKind::drawer) {
    // Keeps the flow alive over both loads, since loadReceipt() takes no shared pointer of its own
    // and its callers must hold one.
    auto self = shared_from_this();
    co_await loadReceipt();
    co_await loadDrawer();
  }
}

QCoro::Task<void> ConnectDeviceFlow::loadReceipt()
{
  try {
    const QList<PrinterProfile> profiles = co_await ports_.loadProfiles();
    const std::optional<QString> active = ports_.activeProfileId();
    std::optional<PrinterProfile> found;
    // Takes the first receipt printer unless the active profile is one too. With receipt printers
    // A, B and C and B active, A is taken first, then B replaces it and the loop ends; if the
    // active profile has no receipt role, A stays.
    for (const PrinterProfile& p : profiles) {
      if (!DevUi::rolesOf(p).count(PrinterRole::receipt)) continue;
      if (!found || (active && p.id == *active)) found = p;
      if (active && found->id == *active) break;
    }
    if (open_) receipt_ = found;
  } catch (...) {
    // A failed load is reported and leaves receipt_ as it was, so the wizard goes on without the
    // list.
    reportCaught(u"connect wizard receipt printer");
  }
}

QCoro::Task<void> ConnectDeviceFlow::startPrinterScan()
{
  auto self = shared_from_this();
  co_await loadReceipt();
  if (!open_) co_return;
  if (!replacing_) {
    // Only a network printer can be tested by opening a connection. A blank host counts as down
    // without trying one.
    if (receipt_ && receipt_->transport == PrinterTransport::network) {
      const QString host = receipt_->host.value_or(QString()).trimmed();
      const bool up = !host.isEmpty() && co_await ports_.connects(host, receipt_->port, kReceiptProbeMs);
      if (!open_) co_return;
      receiptDown_ = !up;
    }
  } else {
    // When a given printer is being replaced, it takes the place of the stored receipt printer and
    // counts as down without a test. saveAndTest() then hands it over as the one to replace.
    receipt_ = replacing_;
    receiptDown_ = true;
  }
  // The station is made once and kept when the user goes back to the first step, so a second visit
  // only scans again. The signal is linked before init(), so findings show up while that is still
  // running.
  if (!station_) {
    station_ = ports_.makeStation();
    stationLink_ = connect(station_.get(), &PrintStationController::changed, this, [this] { redraw(); });
    redraw();
    co_await station_->init();
  } else {
    redraw();
    co_await station_->scan();
  }
}

void ConnectDeviceFlow::selectCandidate(const QString& key)
{
  if (!station_) return;
  for (const ScanFinding& f : candidateFindings())
    if (f.key == key) {
      selected_ = key;
      // A role chosen for the former device must not be saved for this one.
      role_.reset();
      result_.reset();
      redraw();
      // Not awaited: the list stays usable while the printer is being asked. The finding is passed
      // by value because the list it comes from is gone once this method returns.
      probeLanguage(f);
      return;
    }
}

QCoro::Task<void> ConnectDeviceFlow::probeLanguage(ScanFinding f)
{
  // Asks each network printer at most once in the life of the wizard: languages_ holds finished
  // answers, empty ones included, and identifying_ those still running, so selecting the same row
  // again sends nothing.
  if (f.connection != ScanConnection::lan || !f.host || languages_.contains(f.key) || identifying_.contains(f.key))
    co_return;
  auto self = shared_from_this();
  identifying_.insert(f.key);
  redraw();
  PrinterProfile probe;
  probe.id = QStringLiteral("probe");
  probe.name = candidateName(f);
  probe.transport = PrinterTransport::network;
  probe.host = f.host;
  probe.port = f.port.value_or(9100);
  probe.paperSize = PrinterPaperSize::mm80;
  probe.role = PrinterRole::receipt;
  probe.language = PrinterLanguage::automatic;
  probe.labelDpi = 203;
  std::optional<PrinterLanguage> answer;
  try {
    QCoro::Task<std::optional<PrinterLanguage>> asked = ports_.detectLanguage(probe);
    // The outer optional is empty when the 12 seconds run out, the inner one when the printer's
    // language was not recognised. Both, like an exception, end as an empty answer.
    const std::optional<std::optional<PrinterLanguage>> got = co_await withTimeout(std::move(asked), kLanguageProbeMs);
    if (got) answer = *got;
  } catch (...) {
    answer.reset();
  }
  if (!open_) co_return;
  identifying_.remove(f.key);
  languages_.insert(f.key, answer);
  // The answer may come after a role was chosen. If the printer now proves to be a label printer,
  // a receipt or kitchen role is no longer on offer and is cleared; the label role stays.
  if (selected_ == f.key && isLabelPrinter(f) && role_ && *role_ != Role::label) role_.reset();
  redraw();
}

void ConnectDeviceFlow::chooseRole(const QString& role)
{
  // Only a role on offer: a label printer offers labels alone.
  const std::vector<ConnectRoleOption>& offered = roles_.rows();
  // The list is the one from the last redraw(), so without a selected printer every role is
  // refused.
  if (std::none_of(offered.begin(), offered.end(), [&role](const ConnectRoleOption& o) { return o.role == role; })) return;
  for (Role r : {Role::receipt, Role::kitchen, Role::both, Role::label})
    if (role == QLatin1String(flowRoleName(r))) {
      role_ = r;
      redraw();
    }
}

void ConnectDeviceFlow::rescan()
{
  // Selection and role go, but languages_ stays, so printers that were already asked are not asked
  // again after the new scan.
  selected_.reset();
  role_.reset();
  redraw();
  if (station_) station_->scan();
}

void ConnectDeviceFlow::openManual()
{
  manualOpen_ = true;
  redraw();
}

void ConnectDeviceFlow::addManual(const QString& text) { submitManual(text); }

QCoro::Task<void> ConnectDeviceFlow::submitManual(QString text)
{
  const QString t = text.trimmed();
  if (t.isEmpty() || !station_) co_return;
  auto self = shared_from_this();
  std::shared_ptr<PrintStationController> station = station_;
  co_await station->addManual(t);
  if (!open_) co_return;
  // The station leaves an entry under this key only when something went wrong, so a missing entry
  // clears an earlier error. Any problem other than an invalid address is shown as "no answer".
  const auto it = station->results().constFind(PrintStationController::kManualResult);
  if (it == station->results().constEnd())
    result_.reset();
  else if (*it == StationResult::invalidManual)
    result_ = Outcome{false, QStringLiteral("connect.manual.invalid"), {}, std::nullopt};
  else
    result_ = Outcome{false, QStringLiteral("connect.manual.noAnswer"), {}, std::nullopt};
  redraw();
}

// One button serves several actions. For a printer it saves and tests at step 2, repeats both
// after a failed test, and closes once the user has confirmed the slip.
void ConnectDeviceFlow::primary()
{
  if (!kind_) return;
  if (*kind_ == ConnectKind::printer) {
    if (step_ == 2 || (step_ == 3 && result_ && !result_->ok))
      saveAndTest();
    else if (step_ == 3 && result_ && result_->ok && confirmed_)
      close();
    return;
  }
  if (!primaryLabel().isEmpty()) close();
}

QCoro::Task<void> ConnectDeviceFlow::saveAndTest()
{
  const std::optional<ScanFinding> f = selectedFinding();
  // busy_ keeps a second press from starting another save while one is running. The finding is
  // looked up again because it may have left the list since it was selected.
  if (!f || !role_ || busy_ || !station_) co_return;
  auto self = shared_from_this();
  std::shared_ptr<PrintStationController> station = station_;
  busy_ = true;
  result_.reset();
  confirmed_ = false;
  step_ = 3;
  redraw();
  const std::set<PrinterRole> roles = rolesFor(role_);
  // The old printer is passed on only when the new roles include receipt and the old one is down.
  // Choosing the kitchen role alone therefore never replaces it.
  const std::optional<PrinterProfile> replaced =
      roles.count(PrinterRole::receipt) && receiptDown_ ? receipt_ : std::optional<PrinterProfile>();
  // Copied because role_ can change during the waits below: selectCandidate() and chooseRole() do
  // not check busy_.
  const Role chosen = *role_;
  std::optional<QString> note;
  bool ok = false;
  try {
    const StationResult saved = co_await station->setRoles(*f, roles, languageOf(*f), replaced);
    // An unsuccessful save does not stop the test. It only adds a note to the result, so the user
    // learns both whether the page was sent and what happened to the settings.
    if (saved == StationResult::denied)
      note = QStringLiteral("connect.note.denied");
    else if (saved == StationResult::tooMany)
      note = QStringLiteral("connect.note.tooMany");
    else if ((saved == StationResult::offline || saved == StationResult::failed) && open_)
      note = QStringLiteral("savedPending");
    const std::optional<PrinterProfile> profile = station->profileFor(*f);
    // Labels are tested through the saved profile. Without one, or for the other roles, the
    // station prints its own sample for the finding.
    if (chosen == Role::label && profile) {
      const HwTestResult r = co_await ports_.testPrint(*profile);
      ok = r.ok;
    } else {
      ok = co_await station->printSample(*f) == StationResult::printed;
    }
  } catch (...) {
    ok = false;
  }
  changed_ = true;
  if (!open_) co_return;
  busy_ = false;
  // ok means that the page was sent, not that paper came out, so askSlip() becomes true and the
  // user has to answer before the wizard offers "done".
  result_ = Outcome{ok, QString::fromLatin1(ok ? "connect.test.sent" : "connect.test.failed"), {}, note};
  redraw();
}

void ConnectDeviceFlow::answerSlip(bool cameOut)
{
  if (!askSlip()) return;
  if (cameOut) {
    confirmed_ = true;
    const char* words = role_ == Role::kitchen ? "connect.roleWords.kitchen"
                        : role_ == Role::both  ? "connect.roleWords.both"
                        : role_ == Role::label ? "connect.roleWords.label"
                                               : "connect.roleWords.receipt";
    result_ = Outcome{true, QStringLiteral("connect.connectedFor"), {QString::fromLatin1(words)}, std::nullopt};
  } else {
    // Turns the sent test into a failed one, which makes the primary button offer to print again
    // through saveAndTest().
    result_ = Outcome{false, QStringLiteral("connect.test.checkPaper"), {}, std::nullopt};
  }
  redraw();
}

void ConnectDeviceFlow::back()
{
  if (busy_ || step_ == 1) return;
  // From a printer's test, back returns to the setup step with printer and role still chosen, so
  // the user can adjust them and test again. From anywhere else it returns to the kinds and clears
  // what belonged to the device.
  if (kind_ == ConnectKind::printer && step_ == 3) {
    step_ = 2;
    result_.reset();
    confirmed_ = false;
  } else {
    step_ = 1;
    kind_.reset();
    scannerCard_.reset();
    // Raised so that pairing answers still on their way belong to an earlier run and are dropped.
    ++pairingRun_;
    stopPairing();
    pairCode_.reset();
    pairError_.reset();
    paired_.reset();
    selected_.reset();
    role_.reset();
    result_.reset();
  }
  redraw();
}

void ConnectDeviceFlow::close()
{
  // Lets closed be emitted only once, however often this is called.
  if (!open_) return;
  // The last redraw has to come before open_ turns false, since redraw() does nothing afterwards.
  redraw();
  open_ = false;
  stopPairing();
  if (scannerCard_) scannerCard_->hide();
  if (station_) {
    // Cut before dispose(), so the station's last changes no longer reach this flow.
    disconnect(stationLink_);
    station_->dispose();
  }
  emit closed(changed_);
}

}  // namespace vel

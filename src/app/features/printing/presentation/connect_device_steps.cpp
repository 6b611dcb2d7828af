// The connect-device wizard's scale and drawer steps.
#include <QtCore/QPointer>

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/scale/scale_service.h"
#include "features/printing/presentation/connect_device_flow.h"
#include "features/printing/presentation/dev_ui.h"

namespace vel {

namespace {

const char* scaleFixWord(ConnectDeviceFlow::ScaleFix fix)
{
  switch (fix) {
    case ConnectDeviceFlow::ScaleFix::probe: return "probe";
    case ConnectDeviceFlow::ScaleFix::retry: return "retry";
    case ConnectDeviceFlow::ScaleFix::settings: return "settings";
    case ConnectDeviceFlow::ScaleFix::read: return "read";
  }
  // Reached when the value matches no enumerator; the switch itself has no default.
  return "probe";
}

// One place to look for the scale: the configuration to try and the name shown while it is tried.
struct ScaleCandidate {
  ScaleConfig config;
  QString label;
};

QString probingLine(const QString& port, std::optional<int> baud)
{
  if (baud) return ScaleProbeStrings::f(QStringLiteral("probingBaud"), {{QStringLiteral("port"), port},
                                                                       {QStringLiteral("baud"), QString::number(*baud)}});
  return ScaleProbeStrings::f(QStringLiteral("probing"), {{QStringLiteral("port"), port}});
}

}  // namespace

// Orders findings from best (0) to worst, so autoProbeScale can keep the most useful one when
// several ports were tried. A value outside the list ranks 9, behind all the named ones.
int ConnectDeviceFlow::findingRank(ScaleFinding finding)
{
  switch (finding) {
    case ScaleFinding::ok: return 0;
    case ScaleFinding::okEmptyPan: return 1;
    case ScaleFinding::neverStable: return 2;
    case ScaleFinding::unknownFormat: return 3;
    case ScaleFinding::garbled: return 4;
    case ScaleFinding::noData: return 5;
    case ScaleFinding::noConnection: return 6;
    case ScaleFinding::notConfigured: return 7;
    case ScaleFinding::unsupported: return 8;
  }
  return 9;
}

QString ConnectDeviceFlow::scaleFixName() const
{
  return scaleFix_ ? QString::fromLatin1(scaleFixWord(*scaleFix_)) : QStringLiteral("probe");
}

bool ConnectDeviceFlow::scaleConfigured() const { return ports_.scaleService().config().enabled; }

QString ConnectDeviceFlow::scaleText(const QString& key) const { return ScaleProbeStrings::t(key); }

// Takes the words scaleFixName gives out and starts the matching step. "probe" and "retry" both
// run the whole detection again; an unknown word does nothing.
void ConnectDeviceFlow::scaleAction(const QString& fix)
{
  if (busy_) return;
  if (fix == u"probe" || fix == u"retry")
    autoProbeScale();
  else if (fix == u"settings")
    openScaleSettings();
  else if (fix == u"read")
    runScaleTest();
}

// Tries the candidates in turn, keeps the best finding, saves the configuration that worked and
// builds the result. busy_ is set before the first await, so a second detection, a scale test or a
// drawer action returns at once while this one runs.
QCoro::Task<void> ConnectDeviceFlow::autoProbeScale()
{
  if (busy_) co_return;
  auto self = shared_from_this();
  busy_ = true;
  result_.reset();
  scaleFix_.reset();
  scaleStatus_.reset();
  redraw();

  ScaleService& service = ports_.scaleService();
  std::vector<ScaleCandidate> candidates;
  std::optional<ScaleDiagnosisResult> kept;
  std::optional<ScaleConfig> keptConfig;
  bool noCandidates = false;
  try {
    const ScaleConfig current = service.config();
    const QString host = current.tcpHost.value_or(QString()).trimmed();
    // A network scale is the sole candidate, but it needs both a host and a port; if either is
    // missing, the serial ports are searched instead.
    if (current.connectionType == ScaleConnectionType::tcp && !host.isEmpty() && current.tcpPort) {
      candidates.push_back({current, host + QLatin1Char(':') + QString::number(*current.tcpPort)});
    } else {
      // Printers' serial ports would be skipped here; no printer holds one
      // on this platform.
      const QString configured = current.serialPortName.value_or(QString());
      std::vector<ScaleCandidate> others;
      for (const SerialPortChoice& port : service.listSerialPorts()) {
        // Everything but the connection type and port name is carried over from the current
        // configuration.
        ScaleCandidate c{current.copyWith({.connectionType = ScaleConnectionType::serial,
                                           .serialPortName = port.portName}),
                         port.label};
        // The port already configured goes first and the others keep their listed order. With COM3
        // configured, COM1, COM3, COM4 are tried as COM3, COM1, COM4.
        if (!configured.isEmpty() && port.portName == configured)
          candidates.push_back(std::move(c));
        else
          others.push_back(std::move(c));
      }
      for (ScaleCandidate& c : others) candidates.push_back(std::move(c));
    }
    // Recorded apart from the findings, so that having nothing to try gets its own message below.
    noCandidates = candidates.empty();
    for (const ScaleCandidate& candidate : candidates) {
      // Closing the wizard ends the search before the next candidate; the configuration is still
      // saved further down.
      if (!open_) break;
      scaleStatus_ = probingLine(candidate.label, std::nullopt);
      redraw();
      QPointer<ConnectDeviceFlow> me(this);
      const QString label = candidate.label;
      std::function<void(std::optional<int>)> progress = [me, label](std::optional<int> baud) {
        // A progress report can arrive when the wizard is gone or the detection is over; it must
        // not bring back an old status line.
        if (!me || !me->busy_) return;
        me->scaleStatus_ = probingLine(label, baud);
        me->redraw();
      };
      QCoro::Task<ScaleDiagnosisResult> running = ports_.scaleDiagnosis().run(candidate.config, progress);
      const ScaleDiagnosisResult r = co_await std::move(running);
      // Strictly better, so the earlier candidate wins a tie. If three ports give noData (5),
      // garbled (4) and garbled (4), the second is kept.
      if (!kept || findingRank(r.finding) < findingRank(kept->finding)) {
        kept = r;
        keptConfig = candidate.config;
      }
      // A recognised protocol ends the search, and the remaining ports are left alone.
      if (r.protocol) break;
    }
  } catch (...) {
    reportCaught(u"connect wizard scale detection");
    // A finding made before the exception is kept; without one, the failure is shown as
    // noConnection.
    if (!kept) kept = ScaleDiagnosisResult{ScaleFinding::noConnection, std::nullopt, std::nullopt, std::nullopt, {}};
  }

  std::optional<ScaleConfig> saved;
  // A configuration is worth saving when a protocol was recognised. If the diagnosis names no baud
  // rate, the candidate's own rate stays.
  if (kept && kept->protocol && keptConfig)
    saved = keptConfig->copyWith(
        {.enabled = true, .protocol = *kept->protocol, .baudRate = kept->baud.value_or(keptConfig->baudRate)});
  try {
    // Without a finding the scale goes back to its own configuration.
    const ScaleConfig toSave = saved ? *saved : service.config();
    // This comes before the open_ check, so a wizard closed during detection still leaves the
    // scale service with a configuration saved.
    co_await service.saveConfig(toSave);
  } catch (...) {
    reportCaught(u"connect wizard scale save");
  }
  if (!open_) co_return;
  busy_ = false;
  scaleStatus_.reset();
  if (noCandidates || !kept) {
    result_ = Outcome{false, {}, {}, std::nullopt, [] { return ScaleProbeStrings::t(QStringLiteral("noPorts")); }};
    scaleFix_ = ScaleFix::retry;
    redraw();
    co_return;
  }
  const ScaleDiagnosisResult found = *kept;
  const bool ok = found.finding == ScaleFinding::ok || found.finding == ScaleFinding::okEmptyPan;
  // The text is built when the function is called, not here, so it is translated at that time. The
  // finding and saved configuration are captured by value because they outlive this coroutine's
  // locals.
  result_ = Outcome{ok, {}, {}, std::nullopt, [found, saved] {
                      QStringList lines{translate(found.findingKey())};
                      if (saved) {
                        const QString protocol = translate(QStringLiteral("scaleSmart.protocol.") +
                                                           scaleProtocolName(saved->protocol));
                        // The network message leaves out the baud rate, which concerns a serial
                        // line.
                        if (saved->connectionType == ScaleConnectionType::tcp)
                          lines << ScaleProbeStrings::f(QStringLiteral("savedTcp"), {{QStringLiteral("protocol"), protocol}});
                        else
                          lines << ScaleProbeStrings::f(QStringLiteral("saved"),
                                                        {{QStringLiteral("protocol"), protocol},
                                                         {QStringLiteral("baud"), QString::number(saved->baudRate)}});
                      }
                      // Shown for a positive weight, with three decimals: 0.5 becomes "0.500".
                      if (found.weightKg && *found.weightKg > 0)
                        lines << ScaleProbeStrings::f(QStringLiteral("weight"),
                                                      {{QStringLiteral("kg"), QString::number(*found.weightKg, 'f', 3)}});
                      // okEmptyPan counts as success but still gets its advice line, as the
                      // failures do.
                      if (found.finding != ScaleFinding::ok) lines << translate(found.fixKey());
                      return lines.join(QLatin1Char('\n'));
                    }};
  // Chooses the action offered next: none after a full success, a reading when the pan was empty,
  // the settings page when another try would meet the same configuration, and a retry for the
  // rest.
  switch (found.finding) {
    case ScaleFinding::ok: scaleFix_.reset(); break;
    case ScaleFinding::okEmptyPan: scaleFix_ = ScaleFix::read; break;
    case ScaleFinding::notConfigured:
    case ScaleFinding::unsupported: scaleFix_ = ScaleFix::settings; break;
    default: scaleFix_ = ScaleFix::retry; break;
  }
  // Saving and finishing are separate: a scale with a known protocol but an unsteady weight can be
  // saved, yet the wizard stays on its step.
  if (saved) changed_ = true;
  if (ok) step_ = 3;
  redraw();
}

// Reads the scale once through the ports. Success moves the wizard to step 3 with the weight in
// the text; failure leaves the step as it is and shows the noAnswer message.
QCoro::Task<void> ConnectDeviceFlow::runScaleTest()
{
  if (busy_) co_return;
  auto self = shared_from_this();
  busy_ = true;
  result_.reset();
  redraw();
  HwTestResult r;
  try {
    r = co_await ports_.testScale();
  } catch (...) {
    r = HwTestResult{};
  }
  if (!open_) co_return;
  busy_ = false;
  if (r.ok) {
    const QString kg = r.params.value(QStringLiteral("kg"));
    result_ = Outcome{true, {}, {}, std::nullopt,
                      [kg] { return DevUi::t(QStringLiteral("connect.scale.reads"), {kg}); }};
    changed_ = true;
    step_ = 3;
  } else {
    result_ = Outcome{false, QStringLiteral("connect.scale.noAnswer"), {}, std::nullopt, {}};
  }
  redraw();
}

// Leaves for the settings page and waits for its end. busy_ is not set here, since runScaleTest at
// the end would then return without reading.
QCoro::Task<void> ConnectDeviceFlow::openScaleSettings()
{
  if (busy_) co_return;
  auto self = shared_from_this();
  // The wizard is modal over the window: the page it opens could not be used under it.
  awayOnPage_ = true;
  redraw();
  co_await ports_.openScaleSettings();
  if (!open_) co_return;
  awayOnPage_ = false;
  redraw();
  // A scale set up on the page is read once, the step's final test: its
  // weight ends the wizard at step 3, as a detection's does. The page may
  // have changed the scale either way: the hub checks again after.
  if (!scaleConfigured()) co_return;
  changed_ = true;
  co_await runScaleTest();
}

// Reloads the printers a drawer can hang on and the saved choice. If the read fails, the list is
// empty and nothing is selected.
QCoro::Task<void> ConnectDeviceFlow::loadDrawer()
{
  auto self = shared_from_this();
  QList<PrinterProfile> candidates;
  std::optional<QString> saved;
  try {
    candidates = co_await ports_.drawerCandidates();
    saved = ports_.drawerPrinterId();
  } catch (...) {
    reportCaught(u"connect wizard drawer printers");
  }
  if (!open_) co_return;
  drawerCandidates_ = candidates;
  drawerSelection_.reset();
  // A saved id counts when its printer is still among the candidates. Otherwise the selection
  // stays empty and the receipt chip shows as chosen.
  if (saved)
    for (const PrinterProfile& p : candidates)
      if (p.id == *saved) drawerSelection_ = saved;
  redraw();
}

void ConnectDeviceFlow::fillDrawerChips()
{
  std::vector<ConnectDrawerChip> chips;
  // A question only when there is a choice to make.
  if (drawerCandidates_.size() > 1) {
    // The empty id stands for "no printer chosen"; pickDrawerPrinter turns it back into nullopt.
    chips.push_back({QString(), DevUi::t(QStringLiteral("connect.drawer.receiptChip")), !drawerSelection_});
    for (const PrinterProfile& p : drawerCandidates_) {
      QString name = DevUi::plainName(p);
      // A printer without a usable name gets a general label, so its chip is never blank.
      if (name.isEmpty()) name = DevUi::t(QStringLiteral("connect.printer"));
      chips.push_back({p.id, name, drawerSelection_ == p.id});
    }
  }
  drawerChips_.replace(chips);
}

void ConnectDeviceFlow::pickDrawerPrinter(const QString& id)
{
  pickDrawer(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
}

// Saves the choice first, then updates the view. It is refused while busy_, so the printer cannot
// change under a running drawer test.
QCoro::Task<void> ConnectDeviceFlow::pickDrawer(std::optional<QString> id)
{
  if (busy_) co_return;
  ports_.saveDrawerPrinterId(id);
  if (!open_) co_return;
  drawerSelection_ = id;
  // The last test spoke of the earlier choice, so its result and its offer of the other way are
  // dropped.
  drawerTryOther_ = false;
  result_.reset();
  changed_ = true;
  redraw();
}

void ConnectDeviceFlow::testDrawer(bool otherWay) { runDrawerTest(otherWay); }

// Runs one drawer test and turns its answer into the result shown. A drawer that opens ends the
// wizard at step 3.
QCoro::Task<void> ConnectDeviceFlow::runDrawerTest(bool otherWay)
{
  if (busy_) co_return;
  auto self = shared_from_this();
  busy_ = true;
  result_.reset();
  redraw();
  HwTestResult r;
  try {
    r = co_await ports_.testDrawer(otherWay);
  } catch (...) {
    // An exception is shown as a drawer that did not open, so the person still gets an answer.
    r = HwTestResult{false, QStringLiteral("hwHub.test.drawerNotOpened"), {}};
  }
  if (!open_) co_return;
  busy_ = false;
  // The test itself says whether another way is worth trying, by the value "1"; a missing entry
  // counts as no.
  drawerTryOther_ = r.params.value(QStringLiteral("tryOther")) == u"1";
  QHash<QString, QString> params;
  for (auto it = r.params.constBegin(); it != r.params.constEnd(); ++it) params.insert(it.key(), it.value());
  const QString key = r.key;
  // Key and parameters are kept instead of finished text, so translation happens when the result
  // is read.
  result_ = Outcome{r.ok, {}, {}, std::nullopt, [key, params] { return translateNamed(key, params); }};
  if (r.ok) {
    // The drawer that opened is one a person added: it stays on the
    // printer it opened through, and the devices hub lists it.
    if (!ports_.drawerPrinterId()) {
      // With nothing saved yet, the printer is taken from the selection, then the receipt printer,
      // then the first candidate. With no selection, receipt printer A and candidates B and C, A
      // is saved. If all three are missing, nothing is saved.
      std::optional<QString> on = drawerSelection_;
      if (!on && receipt_) on = receipt_->id;
      if (!on && !drawerCandidates_.isEmpty()) on = drawerCandidates_.front().id;
      if (on) ports_.saveDrawerPrinterId(on);
    }
    changed_ = true;
    step_ = 3;
  }
  redraw();
}

}  // namespace vel

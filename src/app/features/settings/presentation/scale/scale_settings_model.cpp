/*
 * Keeps a working copy of the scale's configuration that a page can edit, save, test and diagnose.
 * The choices go into draft_ through takeDraft(), while host, port and baud rate stay as typed
 * text until withFields() merges them with it; saving, testing and diagnosing all start from that
 * merged copy and refuse when fieldsUsable() says no. start() hooks up the service's signals,
 * which bring the connection state and the simulator's readings. The coroutines share alive_ and
 * test it after a wait before they touch this object again.
 */
#include "features/settings/presentation/scale/scale_settings_model.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/scale/scale_diagnosis.h"
#include "core/scale/scale_driver.h"
#include "core/scale/scale_service.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

namespace {

QString scaleKg(double kg) { return QString::number(kg, 'f', 3) + QStringLiteral(" kg"); }

// The whole trimmed text must be a number that fits an int: " 502 " gives 502, while "50a", an
// empty text and an overflowing one give none.
std::optional<int> scaleFieldInt(const QString& text)
{
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(v) : std::nullopt;
}

// Stricter than toInt(), which would take a sign as in "+80". An empty text passes, so callers
// rule that out first.
bool scaleDigitsOnly(const QString& text)
{
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

ScaleSettingsModel::ScaleSettingsModel(QObject* parent)
    : QObject(parent),
      serialPorts_(std::make_unique<ListModel<ScaleSerialPortRow>>(
          [](const ScaleSerialPortRow& r) { return r.portName; },
          std::vector<ListModel<ScaleSerialPortRow>::Role>{
              {"portName", [](const ScaleSerialPortRow& r) { return QVariant(r.portName); }},
              {"label", [](const ScaleSerialPortRow& r) { return QVariant(r.label); }}}))
{
}

ScaleSettingsModel::~ScaleSettingsModel() { *alive_ = false; }

void ScaleSettingsModel::setPorts(ScaleSettingsPorts* ports)
{
  if (ports == ports_) return;
  // Drops every connection from the old service to this object; without it, its signals would go
  // on changing the state shown for the new one.
  if (ports_) disconnect(&ports_->scale(), nullptr, this, nullptr);
  ports_ = ports;
  emit portsChanged();
  if (ports_) start();
}

void ScaleSettingsModel::start()
{
  ScaleService& scale = ports_->scale();
  // The signal tells only of later changes, so the present state is read once here.
  connected_ = scale.isConnected();
  // A change of connection can come with another driver, so the simulator is looked up again
  // before QML is told.
  connect(&scale, &ScaleService::connectionStatus, this, [this](bool on) {
    connected_ = on;
    followSimulator();
    emit changed();
  });
  connect(&scale, &ScaleService::readings, this, [this](const ScaleReading& r) {
    // The readout follows the simulated pan only; another driver's readings
    // are the live test's.
    followSimulator();
    if (!simulatorDriver_) return;
    simulated_ = r;
    emit changed();
  });
  followSimulator();
  // The one place that refills the typed fields from the stored configuration; later changes to
  // the draft leave them as typed.
  takeDraft(scale.config(), true);
  if (draft_.connectionType == ScaleConnectionType::serial) loadSerialPorts();
}

void ScaleSettingsModel::followSimulator()
{
  ScaleDriver* driver = ports_ ? ports_->scale().driver() : nullptr;
  // The cast gives null for any other driver and for none, so simulatorDriver_ is set only while a
  // simulator is in use.
  QObject* simulator = qobject_cast<ScaleSimulatorDriver*>(driver);
  if (simulator == simulatorDriver_) return;
  simulatorDriver_ = simulator;
  // The last reading belonged to the former driver and must not show as the new one's.
  simulated_.reset();
}

// With refillFields false the typed texts stay, so choosing a protocol does not wipe a half-typed
// host. Until withFields() runs, the draft's host, port and baud rate can therefore differ from
// what the fields show.
void ScaleSettingsModel::takeDraft(const ScaleConfig& config, bool refillFields)
{
  draft_ = config;
  if (refillFields) {
    hostText_ = config.tcpHost.value_or(QString());
    portText_ = config.tcpPort ? QString::number(*config.tcpPort) : QString();
    baudText_ = QString::number(config.baudRate);
    emit fieldsChanged();
  }
  emit changed();
}

QString ScaleSettingsModel::connectionType() const { return scaleConnectionTypeName(draft_.connectionType); }
QString ScaleSettingsModel::protocol() const { return scaleProtocolName(draft_.protocol); }

QStringList ScaleSettingsModel::protocols() const
{
  QStringList out;
  for (ScaleProtocol p : allScaleProtocols()) out << scaleProtocolName(p);
  return out;
}

QStringList ScaleSettingsModel::presets() const
{
  QStringList out;
  for (const ScaleProtocolPreset& p : ScaleProtocolPreset::builtIn()) out << p.id;
  return out;
}

QString ScaleSettingsModel::selectedPreset() const
{
  const std::optional<ScaleProtocolPreset> p = ScaleProtocolPreset::byId(draft_.preset);
  // A preset counts as selected only while its protocol is still the draft's, so picking another
  // protocol clears the mark. The baud rate and the other settings are not compared.
  return p && p->protocol == draft_.protocol ? p->id : QString();
}

void ScaleSettingsModel::setHostText(const QString& v)
{
  if (v == hostText_) return;
  hostText_ = v;
  emit fieldsChanged();
}

void ScaleSettingsModel::setPortText(const QString& v)
{
  if (v == portText_) return;
  portText_ = v;
  emit fieldsChanged();
}

void ScaleSettingsModel::setBaudText(const QString& v)
{
  if (v == baudText_) return;
  baudText_ = v;
  emit fieldsChanged();
}

QString ScaleSettingsModel::portError() const
{
  // Only the shown field: a port typed for a network link and left behind
  // keeps the rules of the text fields.
  const QString t = portText_.trimmed();
  if (draft_.connectionType != ScaleConnectionType::tcp || t.isEmpty()) return {};
  // "65535" passes, "65536" fails the range, and "+80" fails the digit test. An empty field is no
  // error, because withFields() then keeps the draft's port.
  const std::optional<int> port = t.size() <= 5 && scaleDigitsOnly(t) ? scaleFieldInt(t) : std::nullopt;
  if (port && *port >= 1 && *port <= 65535) return {};
  return translate(QStringLiteral("scale.portInvalid"));
}

QString ScaleSettingsModel::baudError() const
{
  const QString t = baudText_.trimmed();
  if (draft_.connectionType != ScaleConnectionType::serial || t.isEmpty()) return {};
  // Up to seven digits and above zero: "9600" passes, "0" and "96oo" do not. An empty field is
  // accepted, as withFields() then falls back to 9600.
  if (t.size() <= 7 && scaleDigitsOnly(t) && scaleFieldInt(t).value_or(0) > 0) return {};
  return translate(QStringLiteral("scale.baudInvalid"));
}

QString ScaleSettingsModel::serialPortName() const
{
  // The chooser shows the working copy's port only while it is listed.
  if (!draft_.serialPortName) return QString();
  for (const ScaleSerialPortRow& r : serialPorts_->rows())
    if (r.portName == *draft_.serialPortName) return r.portName;
  return QString();
}

QString ScaleSettingsModel::smartLabel() const
{
  // The rate is looked at only during a diagnosis, so one left from a finished run does not show
  // on the button.
  if (!diagnosing_) return translate(QStringLiteral("scaleSmart.action"));
  if (triedBaud_) return translate(QStringLiteral("scaleSmart.tryingBaud"), {QString::number(*triedBaud_)});
  return translate(QStringLiteral("scaleSmart.running"));
}

QString ScaleSettingsModel::testReading() const { return testReading_ ? scaleKg(testReading_->weightKg) : QString(); }

bool ScaleSettingsModel::simulatorRunning() const { return simulatorDriver_ != nullptr; }

QString ScaleSettingsModel::simulatorReadout() const
{
  if (!simulatorDriver_ || !simulated_) return QString();
  // The ellipsis marks a weight that has not settled: 1.25 reads "1.250 kg" when stable and "1.250
  // kg…" while it still moves.
  return scaleKg(simulated_->weightKg) + (simulated_->stable ? QString() : QStringLiteral("…"));
}

// Blank fields are not treated alike: a blank host or port keeps the draft's value, while a blank
// or unreadable baud rate becomes 9600 whatever the draft holds.
ScaleConfig ScaleSettingsModel::withFields() const
{
  ScaleConfig c = draft_;
  const QString host = hostText_.trimmed();
  if (!host.isEmpty()) c.tcpHost = host;
  if (const std::optional<int> port = scaleFieldInt(portText_)) c.tcpPort = *port;
  c.baudRate = scaleFieldInt(baudText_).value_or(9600);
  return c;
}

void ScaleSettingsModel::setEnabled(bool on)
{
  if (on == draft_.enabled) return;
  takeDraft(draft_.copyWith({.enabled = on}), false);
  emit fieldsChanged();
}

void ScaleSettingsModel::setConnectionType(const QString& name)
{
  // An unknown name gives no type and changes nothing.
  const std::optional<ScaleConnectionType> type = scaleConnectionTypeByName(name);
  // Bluetooth is shown as coming later: no chip selects it.
  if (!type || *type == ScaleConnectionType::bluetooth) return;
  takeDraft(draft_.copyWith({.connectionType = *type}), false);
  // Which field's line shows follows the type.
  emit fieldsChanged();
  if (*type == ScaleConnectionType::serial) loadSerialPorts();
}

void ScaleSettingsModel::setProtocol(const QString& name)
{
  if (const std::optional<ScaleProtocol> p = scaleProtocolByName(name))
    takeDraft(draft_.copyWith({.protocol = *p}), false);
}

void ScaleSettingsModel::applyPreset(const QString& id)
{
  if (const std::optional<ScaleProtocolPreset> p = ScaleProtocolPreset::byId(id)) {
    takeDraft(draft_.applyPreset(*p), false);
    // withFields() takes the baud rate from the text and not from the draft, so without this line
    // the rate typed earlier would override the preset's on the next save.
    baudText_ = QString::number(draft_.baudRate);
    emit fieldsChanged();
  }
}

void ScaleSettingsModel::setSerialPort(const QString& portName)
{
  takeDraft(draft_.copyWith({.serialPortName = portName}), false);
}

// A value outside the two allowed is dropped without a signal, and the draft keeps its last good
// one; stop bits and parity work the same way.
void ScaleSettingsModel::setDataBits(int bits)
{
  if (bits == 7 || bits == 8) takeDraft(draft_.copyWith({.dataBits = bits}), false);
}

void ScaleSettingsModel::setStopBits(int bits)
{
  if (bits == 1 || bits == 2) takeDraft(draft_.copyWith({.stopBits = bits}), false);
}

void ScaleSettingsModel::setParity(const QString& parity)
{
  if (parity == u"N" || parity == u"E" || parity == u"O") takeDraft(draft_.copyWith({.parity = parity}), false);
}

void ScaleSettingsModel::loadSerialPorts()
{
  if (!ports_) return;
  loadingPorts_ = true;
  emit changed();
  std::vector<ScaleSerialPortRow> rows;
  for (const SerialPortChoice& c : ports_->scale().listSerialPorts()) rows.push_back({c.portName, c.label});
  // The rows are replaced before the second changed(), so serialPortName(), which looks the
  // draft's port up among them, is read again against the new list.
  serialPorts_->replace(std::move(rows));
  loadingPorts_ = false;
  emit changed();
}

void ScaleSettingsModel::save(QQuickItem* context) { saveNow(context); }
void ScaleSettingsModel::test() { testNow(); }
void ScaleSettingsModel::diagnose(QQuickItem* context) { diagnoseNow(context); }

QCoro::Task<void> ScaleSettingsModel::saveNow(QQuickItem* context)
{
  // A link that cannot work is not saved: the field's line says why.
  if (!ports_ || !fieldsUsable()) co_return;
  const std::shared_ptr<bool> alive = alive_;
  const QPointer<QQuickItem> at = context;
  // Taken once before the wait, so the service and the draft receive the same values even if the
  // user types on meanwhile.
  const ScaleConfig config = withFields();
  co_await ports_->scale().saveConfig(config);
  if (!*alive) co_return;
  // An earlier test result spoke for the former settings, so it goes once the new ones are saved.
  testReading_.reset();
  noReading_ = false;
  takeDraft(config, false);
  if (at) AppNotice::success(at, translate(QStringLiteral("Scale settings saved")));
}

QCoro::Task<void> ScaleSettingsModel::testNow()
{
  // A test does not start while another one or a diagnosis is running.
  if (!ports_ || testing_ || diagnosing_ || !fieldsUsable()) co_return;
  const std::shared_ptr<bool> alive = alive_;
  const QPointer<ScaleSettingsPorts> ports = ports_;
  testing_ = true;
  testReading_.reset();
  noReading_ = false;
  emit changed();
  // The test runs on what the page shows, so it saves it first.
  co_await ports->scale().saveConfig(withFields());
  if (!*alive || !ports) co_return;
  const std::optional<ScaleReading> reading = co_await ports->scale().testConnection();
  if (!*alive) co_return;
  testing_ = false;
  testReading_ = reading;
  // An empty testReading_ alone could also mean that no test was run; this flag tells that a test
  // ended without a reading.
  noReading_ = !reading;
  emit changed();
}

void ScaleSettingsModel::tare()
{
  if (ports_) ports_->scale().tare();
}

// Builds the message from the top down: the advice, then what was detected, then the weight.
// `tested` is the configuration the diagnosis ran on, and both the baud rate and the confirm label
// depend on it.
ConfirmRequest ScaleSettingsModel::findingDialog(const ScaleDiagnosisResult& result, const ScaleConfig& tested)
{
  ConfirmRequest r;
  r.title = translate(result.findingKey());
  const bool good = result.finding == ScaleFinding::ok || result.finding == ScaleFinding::okEmptyPan;
  r.icon = good ? QStringLiteral("check_circle") : QStringLiteral("device_hub");
  r.tone = good ? VoTone::success : VoTone::neutral;
  QStringList lines{translate(result.fixKey())};
  if (result.protocol) {
    QString detected = translate(QStringLiteral("scaleSmart.detected")) + QStringLiteral(": ") +
                       translate(QStringLiteral("scaleSmart.protocol.") + scaleProtocolName(*result.protocol));
    // The rate is added for a serial link only, as a network link has none to set.
    if (result.baud && tested.connectionType == ScaleConnectionType::serial)
      detected += QStringLiteral(" · ") + QString::number(*result.baud);
    lines << detected;
  }
  // Zero and negative weights get no line, so an empty pan shows just the advice and the protocol.
  if (result.weightKg && *result.weightKg > 0) lines << scaleKg(*result.weightKg);
  // With no protocol recognised, the last raw sample is shown in its place, if there is one.
  if (!result.protocol && !result.samples.isEmpty())
    lines << translate(QStringLiteral("scaleSmart.sample")) + QStringLiteral(": ") + result.samples.last();
  r.message = lines.join(QLatin1Char('\n'));
  // The label offers to apply only when the result differs. diagnoseNow() makes the same
  // comparison, so confirming under the other label saves nothing.
  r.confirmLabel = translate(result.differsFrom(tested) ? QStringLiteral("scaleSmart.apply")
                                                            : QStringLiteral("scaleSmart.done"));
  r.cancelLabel = translate(QStringLiteral("scaleSmart.close"));
  r.confirmKey = QStringLiteral("scale.smart.apply");
  return r;
}

QCoro::Task<void> ScaleSettingsModel::diagnoseNow(QQuickItem* context)
{
  if (!ports_ || diagnosing_ || !fieldsUsable()) co_return;
  const std::shared_ptr<bool> alive = alive_;
  const QPointer<ScaleSettingsPorts> ports = ports_;
  const QPointer<QQuickItem> at = context;
  // Includes edits that are not saved yet. The run, the dialog and the configuration applied at
  // the end all refer to this one copy, so typing during the diagnosis does not mix in.
  const ScaleConfig tested = withFields();
  diagnosing_ = true;
  // Results of an earlier run or test are cleared first, so the page does not show them beside the
  // new run.
  triedBaud_.reset();
  testReading_.reset();
  noReading_ = false;
  emit changed();
  ScaleDiagnosisResult result;
  // The task made apart from the co_await: g++ 12 destroys the captures of
  // a temporary in the awaited expression twice.
  std::function<void(std::optional<int>)> onBaud = [this, alive](std::optional<int> baud) {
    if (!*alive) return;
    triedBaud_ = baud;
    emit changed();
  };
  try {
    QCoro::Task<ScaleDiagnosisResult> diagnosis = ports->diagnosis().run(tested, std::move(onBaud));
    result = co_await std::move(diagnosis);
  } catch (...) {
    // A throw becomes an ordinary "no connection" finding, so the saved link is still restored and
    // the user still gets a dialog.
    result = ScaleDiagnosisResult{};
    result.finding = ScaleFinding::noConnection;
  }
  // Only the ports are tested here, not alive_: the link has to be restored even when this object
  // went away during the run, and that step uses none of its members.
  if (!ports) co_return;
  // The probe took the port: the saved link comes back.
  co_await ports->scale().saveConfig(ports->scale().config());
  if (!*alive || !ports) co_return;
  diagnosing_ = false;
  emit changed();
  // Worked out before the result is shown, and used after it to decide whether there is anything
  // to save.
  const bool differs = result.differsFrom(tested);
  const bool confirmed = co_await ports->confirm(findingDialog(result, tested));
  if (!confirmed || !differs || !*alive || !ports) co_return;
  // Applying a finding also switches the scale on, even if it was off in the tested copy.
  ScaleConfig next = tested.copyWith({.enabled = true, .protocol = result.protocol});
  // A run that found no rate keeps the tested one: with 9600 tested, a found 4800 gives 4800 and
  // nothing found gives 9600.
  next.baudRate = result.baud.value_or(tested.baudRate);
  co_await ports->scale().saveConfig(next);
  if (!*alive) co_return;
  takeDraft(next, false);
  // The draft was taken without a refill, so the host and port stay as typed and only the baud
  // text is brought in line with what was saved.
  baudText_ = QString::number(next.baudRate);
  emit fieldsChanged();
  if (at) AppNotice::success(at, translate(QStringLiteral("Scale settings saved")));
}

void ScaleSettingsModel::putSimulatedItem(double kg)
{
  // Without a simulator the cast gives null and the call does nothing; the two methods below rely
  // on the same check.
  if (auto* sim = qobject_cast<ScaleSimulatorDriver*>(simulatorDriver_.data())) sim->putItem(kg);
}

void ScaleSettingsModel::putRandomSimulatedItem()
{
  if (auto* sim = qobject_cast<ScaleSimulatorDriver*>(simulatorDriver_.data())) sim->putRandomItem();
}

void ScaleSettingsModel::removeSimulatedItem()
{
  if (auto* sim = qobject_cast<ScaleSimulatorDriver*>(simulatorDriver_.data())) sim->removeItem();
}

}  // namespace vel

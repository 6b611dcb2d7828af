/*
 * Holds the state behind one printer's drawer: a private copy of its profile, the texts in the
 * host and port fields, the diagnosis steps, the pending jobs and the notes left by the label
 * tools. Actions are coroutines that set a busy flag, wait on the ports object, and then go on
 * only if the model still exists and, in most cases, is still open. Profile edits made here go
 * through runSave(), which writes the stored list before it updates the copy. The owner calls
 * start() after construction; close() ends the drawer, and later actions return early because
 * open_ is false. Views read again on changed() and fieldsChanged().
 */
#include "features/printing/presentation/printer_drawer_model.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/widgets/notices/app_notice.h"
#include "features/printing/presentation/dev_ui.h"

namespace vel {

namespace {

QString drawerOutcomeName(DiagOutcome o)
{
  switch (o) {
    case DiagOutcome::pass: return QStringLiteral("pass");
    case DiagOutcome::fail: return QStringLiteral("fail");
    case DiagOutcome::warn: return QStringLiteral("warn");
    case DiagOutcome::info: break;
  }
  return QStringLiteral("info");
}

QHash<QString, QString> drawerNamedArgs(const QMap<QString, QString>& data)
{
  QHash<QString, QString> out;
  for (auto it = data.cbegin(); it != data.cend(); ++it) out.insert(it.key(), it.value());
  return out;
}

// Four dot-separated numbers, each at most 255; ASCII digits only, so no
// other script's digits pass as an address.
bool drawerIsIpv4(const QString& text)
{
  // The pattern limits each part to three digits, so toInt() below cannot overflow. A part of 300
  // fits the pattern and fails the range test; a part written 010 passes and counts as 10.
  static const QRegularExpression shape(QStringLiteral("^([0-9]{1,3})(\\.[0-9]{1,3}){3}$"));
  if (!shape.match(text).hasMatch()) return false;
  for (const QString& part : text.split(u'.'))
    if (part.toInt() > 255) return false;
  return true;
}

const QStringList& drawerLabelTemplates()
{
  // The order matters: labelSize() falls back to the first entry. The same list decides which
  // names chooseLabelSize() accepts.
  static const QStringList names{QStringLiteral("gap40x30"), QStringLiteral("gap50x30"), QStringLiteral("roll58"),
                                 QStringLiteral("roll80")};
  return names;
}

}  // namespace

// Rows are keyed by their position. Within one diagnosis steps are only appended, so a step keeps
// its key while the list grows.
DrawerStepsModel::DrawerStepsModel(QObject* parent)
    : ListModel<DrawerStepRow>(
          [](const DrawerStepRow& r) { return QString::number(r.index); },
          {{"outcome", [](const DrawerStepRow& r) { return QVariant(r.outcome); }},
           {"title", [](const DrawerStepRow& r) { return QVariant(r.title); }},
           {"detail", [](const DrawerStepRow& r) { return QVariant(r.detail); }}},
          parent)
{
}

// Keyed by the job's own id, so a job stays the same row when an earlier one leaves the list.
DrawerPendingModel::DrawerPendingModel(QObject* parent)
    : ListModel<DrawerPendingRow>(
          [](const DrawerPendingRow& r) { return r.id; },
          {{"jobId", [](const DrawerPendingRow& r) { return QVariant(r.id); }},
           {"title", [](const DrawerPendingRow& r) { return QVariant(r.title); }},
           {"since", [](const DrawerPendingRow& r) { return QVariant(r.since); }},
           {"retrying", [](const DrawerPendingRow& r) { return QVariant(r.retrying); }}},
          parent)
{
}

PrinterDrawerModel::PrinterDrawerModel(PrinterDrawerPorts& ports, PrinterProfile profile,
                                       std::function<void()> onChanged, QObject* parent)
    : QObject(parent), ports_(&ports), p_(std::move(profile)), onChanged_(std::move(onChanged))
{
  refillFields();
  connect(&ports, &PrinterDrawerPorts::pendingJobsChanged, this, &PrinterDrawerModel::rebuildPending);
  // Texts made in C++ follow a change of language at once.
  connect(&I18n::instance(), &I18n::revisionChanged, this, [this] {
    // Both lists store translated text and must be made anew. Texts worked out on reading, such as
    // problem() and queueLine(), need only the changed() signal.
    rebuildSteps();
    rebuildPending();
    emit changed();
  });
  rebuildPending();
}

PrinterDrawerModel::~PrinterDrawerModel() = default;

void PrinterDrawerModel::start()
{
  // Not awaited: a QCoro task starts at once and runs on after its returned object is dropped. The
  // lines below run when the diagnosis first waits, not when it ends.
  runDiagnose();
  if (ports_) {
    unresolved_ = ports_->unresolvedJobs();
    try {
      // Keeps the number in the range saveCopies() accepts: a stored 0 becomes 1 and a stored 9
      // becomes 5. If reading throws, copies_ keeps the value it had.
      copies_ = std::clamp(ports_->receiptCopies(), 1, 5);
    } catch (...) {
      reportCaught(u"reading the receipt copies for a printer's drawer");
    }
  }
  touch();
}

void PrinterDrawerModel::close()
{
  // Makes a second call do nothing, so closed() is emitted once. The flag drops before the signals
  // go out, so slots and waiting coroutines already find the drawer closed.
  if (!open_) return;
  open_ = false;
  host_.clear();
  port_.clear();
  emit fieldsChanged();
  emit changed();
  emit closed();
}

void PrinterDrawerModel::touch() { emit changed(); }

void PrinterDrawerModel::refillFields()
{
  // Puts the saved values back into both fields and so discards text typed but not submitted. Used
  // at construction and when a diagnosis brings a corrected profile.
  host_ = p_.host.value_or(QString());
  port_ = QString::number(p_.port);
  emit fieldsChanged();
}

void PrinterDrawerModel::runChanged()
{
  // The callback may be empty, and calling an empty std::function would throw.
  if (onChanged_) onChanged_();
}

QString PrinterDrawerModel::labelSize() const
{
  // A missing size and a name outside the list both read as the first template, "gap40x30". Only
  // the answer changes; the profile is left as it is.
  const QString key = p_.labelSize.value_or(QString());
  return drawerLabelTemplates().contains(key) ? key : drawerLabelTemplates().first();
}

QString PrinterDrawerModel::stepTitle(const DiagStep& step) { return translateNamed(step.titleKey(), drawerNamedArgs(step.data)); }

QString PrinterDrawerModel::stepDetail(const DiagStep& step)
{
  return translateNamed(step.detailKey(), drawerNamedArgs(step.data));
}

QString PrinterDrawerModel::problem() const
{
  // With no steps yet there is nothing to judge, so the text says that the check is running.
  if (diagnosing_ && steps_.empty()) return DevUi::t(QStringLiteral("hwHub.drawer.checking"));
  const auto first = [&](DiagOutcome o) -> const DiagStep* {
    for (const DiagStep& s : steps_)
      if (s.outcome == o) return &s;
    return nullptr;
  };
  // A failure outranks a warning wherever it stands: with the steps warn, pass, fail the text
  // comes from the third. Among equals the earliest step wins. With neither, the answer depends on
  // whether steps may still arrive.
  const DiagStep* hit = first(DiagOutcome::fail);
  if (!hit) hit = first(DiagOutcome::warn);
  if (!hit)
    return DevUi::t(diagnosing_ ? QStringLiteral("hwHub.drawer.checking") : QStringLiteral("hwHub.drawer.noProblem"));
  return stepDetail(*hit);
}

bool PrinterDrawerModel::failing() const
{
  return std::any_of(steps_.begin(), steps_.end(), [](const DiagStep& s) { return s.outcome == DiagOutcome::fail; });
}

QString PrinterDrawerModel::queueLine() const
{
  if (unresolved_ == 0) return DevUi::t(QStringLiteral("hwHub.drawer.queueEmpty"));
  return DevUi::t(QStringLiteral("hwHub.drawer.queue"), {QString::number(unresolved_)});
}

QString PrinterDrawerModel::languageLine() const
{
  // The note left by a detection comes first. Without one, the hint appears only for a printer off
  // the network whose language is still automatic; other cases give an empty line.
  if (languageNote_) return *languageNote_;
  if (!network() && p_.language == PrinterLanguage::automatic) return DevUi::t(QStringLiteral("hwHub.tspl.detectLanOnly"));
  return {};
}

QString PrinterDrawerModel::statusText() const
{
  // Tested from the outside in: never asked gives an empty text, asked without an answer depends
  // on the connection, and an answer without an issue means ready. An issue with no text of its
  // own ends at the general error.
  if (!status_) return {};
  if (!status_->answered)
    return DevUi::t(network() ? QStringLiteral("hwHub.tspl.statusNoAnswer") : QStringLiteral("hwHub.tspl.statusUnknown"));
  if (!status_->issue) return DevUi::t(QStringLiteral("hwHub.tspl.statusReady"));
  switch (*status_->issue) {
    case TsplIssue::headOpen: return DevUi::t(QStringLiteral("hwHub.tspl.statusHeadOpen"));
    case TsplIssue::paperJam: return DevUi::t(QStringLiteral("hwHub.tspl.statusPaperJam"));
    case TsplIssue::outOfPaper: return DevUi::t(QStringLiteral("hwHub.tspl.statusOutOfPaper"));
    case TsplIssue::outOfRibbon: return DevUi::t(QStringLiteral("hwHub.tspl.statusOutOfRibbon"));
    case TsplIssue::paused: return DevUi::t(QStringLiteral("hwHub.tspl.statusPaused"));
    case TsplIssue::error: break;
  }
  return DevUi::t(QStringLiteral("hwHub.tspl.statusError"));
}

QString PrinterDrawerModel::statusTone() const
{
  // No answer is muted and not bad, since silence alone does not prove a fault.
  if (!status_ || !status_->answered) return QStringLiteral("muted");
  return status_->issue ? QStringLiteral("bad") : QStringLiteral("ok");
}

bool PrinterDrawerModel::statusCalibrate() const
{
  // Only the two paper issues offer calibration; an open head, a ribbon or a pause does not.
  return status_ && status_->issue &&
         (*status_->issue == TsplIssue::outOfPaper || *status_->issue == TsplIssue::paperJam);
}

void PrinterDrawerModel::rebuildSteps()
{
  std::vector<DrawerStepRow> rows;
  int i = 0;
  // Numbering starts again at 0 on each rebuild, and the number serves as the row's key, so it
  // must follow the order of steps_.
  for (const DiagStep& s : steps_) rows.push_back({i++, drawerOutcomeName(s.outcome), stepTitle(s), stepDetail(s)});
  stepRows_.replace(std::move(rows));
}

void PrinterDrawerModel::rebuildPending()
{
  if (!ports_) return;
  std::vector<DrawerPendingRow> rows;
  const QLocale western(QLocale::English);
  for (const PendingPrintJob& job : ports_->pendingJobs()) {
    // "HH:mm" in Western digits whatever the UI's language.
    const QString at = western.toString(job.at.toLocalTime(), QStringLiteral("HH:mm"));
    // The retrying mark is copied from retrying_ into the row, so runRetry() has to rebuild the
    // list after each change to that set.
    rows.push_back({job.id, DevUi::t(QStringLiteral("hwHub.queue.item"), {job.label}),
                    DevUi::t(QStringLiteral("hwHub.queue.since"), {at}), retrying_.contains(job.id)});
  }
  pendingRows_.replace(std::move(rows));
}

QCoro::Task<void> PrinterDrawerModel::runDiagnose()
{
  // One diagnosis at a time: a second call while one runs returns without queueing another.
  if (diagnosing_ || !ports_ || !open_) co_return;
  // The model or the ports may be destroyed while this waits. These guarded pointers turn null
  // then, so self must be tested before a member is touched after an await.
  QPointer<PrinterDrawerModel> self(this);
  QPointer<PrinterDrawerPorts> ports = ports_;
  diagnosing_ = true;
  steps_.clear();
  // Each run takes the next number and its callback keeps it. A step arriving from run 1 once
  // diagnosisRun_ is 2 is dropped, so it cannot mix with the new list.
  const int run = ++diagnosisRun_;
  rebuildSteps();
  touch();
  // A copy, because an edit may replace p_ while the diagnosis is waiting.
  const PrinterProfile profile = p_;
  PrinterDiagnosisService::OnStep onStep = [self, run](const DiagStep& step) {
    if (!self || !self->open_ || self->diagnosisRun_ != run) return;
    self->steps_.push_back(step);
    self->rebuildSteps();
    self->touch();
  };
  DiagReport report;
  try {
    report = co_await ports->diagnose(profile, onStep);
  } catch (...) {
    reportCaught(u"diagnosing a printer from its drawer");
  }
  if (!self || !self->open_) co_return;
  diagnosing_ = false;
  // The corrected profile is taken over here without a call to runSave(). The fields are refilled
  // because host or port may differ, and the owner is told.
  if (report.fixedProfile) {
    p_ = *report.fixedProfile;
    refillFields();
    runChanged();
  }
  touch();
}

QCoro::Task<void> PrinterDrawerModel::runTestPrint()
{
  if (testing_ || !ports_ || !open_) co_return;
  QPointer<PrinterDrawerModel> self(this);
  QPointer<PrinterDrawerPorts> ports = ports_;
  testing_ = true;
  touch();
  HwTestResult r;
  try {
    r = co_await ports->testPrint(p_);
  } catch (...) {
    reportCaught(u"a printer drawer's test page");
    // An exception becomes an ordinary failed result, so the notice and the diagnosis below treat
    // both kinds of failure alike.
    r = HwTestResult{false, QStringLiteral("hwHub.test.printFail"), {}};
  }
  if (!self || !self->open_) co_return;
  testing_ = false;
  touch();
  QHash<QString, QString> named;
  for (auto it = r.params.cbegin(); it != r.params.cend(); ++it) named.insert(it.key(), it.value());
  if (ports) ports->notice(translateNamed(r.key, named), r.ok ? NoticeKind::success : NoticeKind::error);
  // A failed page leads straight to a diagnosis, so the drawer can show a reason. runDiagnose()
  // does its own checks and returns if one is already running.
  if (!r.ok) co_await runDiagnose();
}

QCoro::Task<void> PrinterDrawerModel::runAskStatus()
{
  if (askingStatus_ || !ports_ || !open_) co_return;
  QPointer<PrinterDrawerModel> self(this);
  QPointer<PrinterDrawerPorts> ports = ports_;
  askingStatus_ = true;
  touch();
  DrawerLabelStatus got;
  try {
    got = co_await ports->labelStatus(p_);
  } catch (...) {
    reportCaught(u"asking a label printer for its status");
  }
  if (!self || !self->open_) co_return;
  askingStatus_ = false;
  // After an exception this stores a default DrawerLabelStatus, so the previous answer does not
  // linger as if it were current.
  status_ = got;
  touch();
}

QCoro::Task<void> PrinterDrawerModel::runDetectLanguage()
{
  if (detectingLanguage_ || !ports_ || !open_) co_return;
  QPointer<PrinterDrawerModel> self(this);
  QPointer<PrinterDrawerPorts> ports = ports_;
  detectingLanguage_ = true;
  // The old note goes first, so it is not read as the result of the attempt now starting.
  languageNote_.reset();
  touch();
  std::optional<PrinterLanguage> found;
  try {
    found = co_await ports->detectLanguage(p_);
  } catch (...) {
    reportCaught(u"detecting a printer's command language");
  }
  if (!self || !self->open_) co_return;
  detectingLanguage_ = false;
  // Comparing an empty optional with a language is simply false, so both "nothing found" and a
  // failed call end in the last branch.
  if (found == PrinterLanguage::tspl) {
    languageNote_ = DevUi::t(QStringLiteral("hwHub.tspl.detectedTspl"));
  } else if (found == PrinterLanguage::escpos) {
    QString note = DevUi::t(QStringLiteral("hwHub.tspl.detectedEscpos"));
    // A label printer answering as a receipt printer was left in receipt mode.
    if (looksLikeTsplModel(p_.model.value_or(QString()) + u' ' + p_.name))
      note += u'\n' + DevUi::t(QStringLiteral("hwHub.tspl.escposModeTip"));
    languageNote_ = note;
  } else {
    languageNote_ = DevUi::t(QStringLiteral("hwHub.tspl.detectUnknown"));
  }
  touch();
  // Neither an unknown result nor "automatic" names a language to store, so the profile stays as
  // it was.
  if (!found || *found == PrinterLanguage::automatic) co_return;
  if (*found != p_.language) {
    PrinterProfile::Changes c;
    c.language = *found;
    // A TSPL printer may only have the label role, the same rule roleEnabled() keeps, so language
    // and role change in one save.
    if (*found == PrinterLanguage::tspl) c.role = PrinterRole::label;
    co_await runSave(p_.copyWith(c));
  }
  // Tested again because runSave() waits and the drawer may have closed meanwhile. The resolution
  // comes after the save so that detectDpi() gets the profile with the new language.
  if (self && self->open_ && *found == PrinterLanguage::tspl) co_await runDetectDpi();
}

QCoro::Task<void> PrinterDrawerModel::runDetectDpi()
{
  if (detectingDpi_ || !ports_ || !open_) co_return;
  QPointer<PrinterDrawerModel> self(this);
  QPointer<PrinterDrawerPorts> ports = ports_;
  detectingDpi_ = true;
  dpiNote_.reset();
  touch();
  std::optional<int> dpi;
  try {
    dpi = co_await ports->detectDpi(p_);
  } catch (...) {
    reportCaught(u"detecting a label printer's resolution");
  }
  // The ports are needed as well here, since the note's text comes from them.
  if (!self || !self->open_ || !ports) co_return;
  detectingDpi_ = false;
  dpiNote_ = dpi ? ports->labelText(QStringLiteral("dpiDetected"), QString::number(*dpi))
                 : ports->labelText(QStringLiteral("dpiUnknown"), std::nullopt);
  touch();
  // Saves only a real difference: with 203 stored, a detected 300 is written and a detected 203
  // only sets the note.
  if (dpi && *dpi != p_.labelDpi) {
    PrinterProfile::Changes c;
    c.labelDpi = *dpi;
    co_await runSave(p_.copyWith(c));
  }
}

QCoro::Task<void> PrinterDrawerModel::runCalibrate()
{
  if (calibrating_ || !ports_ || !open_) co_return;
  QPointer<PrinterDrawerModel> self(this);
  QPointer<PrinterDrawerPorts> ports = ports_;
  calibrating_ = true;
  calibrateNote_.reset();
  touch();
  // Calibration returns no result, so finishing without an exception counts as sent.
  bool ok = true;
  try {
    co_await ports->calibrate(p_);
  } catch (...) {
    reportCaught(u"calibrating a label printer");
    ok = false;
  }
  if (!self || !self->open_) co_return;
  calibrating_ = false;
  calibrateOk_ = ok;
  calibrateNote_ = DevUi::t(ok ? QStringLiteral("hwHub.tspl.calibrateSent") : QStringLiteral("hwHub.tspl.calibrateFail"));
  // The old status no longer holds once the stock was set up again.
  if (ok) status_.reset();
  touch();
}

QCoro::Task<void> PrinterDrawerModel::runTestLabel()
{
  // Also refuses while a calibration is running, so no label is started in the middle of it.
  if (testingLabel_ || calibrating_ || !ports_ || !open_) co_return;
  QPointer<PrinterDrawerModel> self(this);
  QPointer<PrinterDrawerPorts> ports = ports_;
  testingLabel_ = true;
  testLabelResult_.reset();
  touch();
  HwTestResult r;
  try {
    r = co_await ports->testPrint(p_);
  } catch (...) {
    reportCaught(u"a label printer's test label");
    r = HwTestResult{false, QStringLiteral("hwHub.test.printFail"), {}};
  }
  if (!self || !self->open_) co_return;
  testingLabel_ = false;
  QHash<QString, QString> named;
  for (auto it = r.params.cbegin(); it != r.params.cend(); ++it) named.insert(it.key(), it.value());
  // Success has a fixed text whatever key the result carries; a failure uses the result's own key
  // and values. The outcome stays in the drawer instead of going out as a notice, and no diagnosis
  // follows.
  testLabelResult_ = std::pair{r.ok, r.ok ? DevUi::t(QStringLiteral("hwHub.tspl.testLabelOk")) : translateNamed(r.key, named)};
  touch();
}

// The common path for profile edits. It reads the whole list, replaces the entry with the same id,
// writes the list back, applies the profile if it is the active one, and only then updates p_. The
// profile is taken by value so that it outlives the caller's temporary while this waits.
QCoro::Task<void> PrinterDrawerModel::runSave(PrinterProfile profile)
{
  // Does not ask for open_: a save already begun is carried through when the drawer closes, and
  // only the update of this model is skipped.
  if (!ports_) co_return;
  QPointer<PrinterDrawerModel> self(this);
  QPointer<PrinterDrawerPorts> ports = ports_;
  QList<PrinterProfile> all = co_await ports->loadProfiles();
  if (!ports) co_return;
  bool replaced = false;
  for (PrinterProfile& p : all) {
    if (p.id != profile.id) continue;
    p = profile;
    replaced = true;
  }
  // A profile whose id is not in the stored list is added at the end instead of being lost.
  if (!replaced) all.append(profile);
  ports->saveProfiles(all);
  // Only the active printer's change has to reach the running setup. If applying it throws, that
  // is reported and the stored change stays.
  if (ports->activeProfileId() == profile.id) {
    try {
      co_await ports->applyProfile(profile);
    } catch (...) {
      reportCaught(u"applying a printer's saved drawer change");
    }
  }
  if (!self || !self->open_) co_return;
  // Until this line the getters give the old values, so a view shows an edit only after it has
  // been written.
  p_ = std::move(profile);
  touch();
  runChanged();
}

bool PrinterDrawerModel::roleEnabled(const QString& role) const
{
  // With TSPL every role but "label" is locked; with other languages each role is open.
  return !tspl() || role == QLatin1String("label");
}

void PrinterDrawerModel::chooseRole(const QString& role)
{
  const std::optional<PrinterRole> r = PrinterRoleX::exact(role);
  // The same role again, a locked role, a name that gives no role or a closed drawer ends here
  // without a write.
  if (!r || !roleEnabled(role) || *r == p_.role || !open_) return;
  PrinterProfile::Changes c;
  c.role = *r;
  runSave(p_.copyWith(c));
}

QCoro::Task<void> PrinterDrawerModel::runSetLanguage(PrinterLanguage language)
{
  if (!open_) co_return;
  // A note from an earlier detection would contradict a language chosen by hand.
  languageNote_.reset();
  touch();
  PrinterProfile::Changes c;
  c.language = language;
  // Sets the role too, because roleEnabled() allows no other one once TSPL is stored.
  if (language == PrinterLanguage::tspl) c.role = PrinterRole::label;
  co_await runSave(p_.copyWith(c));
}

void PrinterDrawerModel::chooseLanguage(const QString& language)
{
  runSetLanguage(PrinterLanguageX::fromName(language));
}

void PrinterDrawerModel::chooseLabelSize(const QString& templateName)
{
  if (!drawerLabelTemplates().contains(templateName) || !open_) return;
  PrinterProfile::Changes c;
  c.labelSize = templateName;
  runSave(p_.copyWith(c));
}

void PrinterDrawerModel::setLabelFlip(bool on)
{
  // Setting the value already stored causes no write, so a switch that echoes its own state does
  // not start a save.
  if (on == p_.labelFlip || !open_) return;
  PrinterProfile::Changes c;
  c.labelFlip = on;
  runSave(p_.copyWith(c));
}

void PrinterDrawerModel::chooseDpi(int dpi)
{
  // Accepts exactly these two resolutions. A detected value goes through runDetectDpi(), which
  // does not apply this limit.
  if ((dpi != 203 && dpi != 300) || !open_) return;
  dpiNote_.reset();
  touch();
  PrinterProfile::Changes c;
  c.labelDpi = dpi;
  runSave(p_.copyWith(c));
}

void PrinterDrawerModel::setImageMode(bool on)
{
  if (on == p_.labelImageMode || !open_) return;
  PrinterProfile::Changes c;
  c.labelImageMode = on;
  runSave(p_.copyWith(c));
}

void PrinterDrawerModel::choosePaper(const QString& paper)
{
  // The name is tested before the conversion, so what fromName() makes of an unknown name plays no
  // part.
  if (!open_ || (paper != QLatin1String("mm80") && paper != QLatin1String("mm58"))) return;
  const PrinterPaperSize size = PrinterPaperSizeX::fromName(paper);
  if (size == p_.paperSize) return;
  PrinterProfile::Changes c;
  c.paperSize = size;
  runSave(p_.copyWith(c));
}

void PrinterDrawerModel::saveCopies(int copies)
{
  // The same range as the clamp in start(), but a value outside it is refused here and not
  // adjusted.
  if (copies < 1 || copies > 5 || !open_ || !ports_) return;
  copies_ = copies;
  touch();
  try {
    // The number of copies is not part of the profile, so it goes straight to the ports and not
    // through runSave().
    ports_->saveReceiptCopies(copies);
  } catch (...) {
    reportCaught(u"saving the receipt copies from a printer's drawer");
  }
}

QCoro::Task<void> PrinterDrawerModel::runSubmitHost(QString text)
{
  if (!open_) co_return;
  const QString typed = text.trimmed();
  if (typed.isEmpty()) co_return;
  // Leaving the field without a real change saves nothing; spaces around either address do not
  // count as a change.
  if (typed == p_.host.value_or(QString()).trimmed()) co_return;
  if (!drawerIsIpv4(typed)) {
    // Anything but an IPv4 address goes back to the saved one, quietly.
    host_ = p_.host.value_or(QString());
    emit fieldsChanged();
    co_return;
  }
  // Shows the trimmed text at once, so the field matches what is about to be saved.
  host_ = typed;
  emit fieldsChanged();
  PrinterProfile::Changes c;
  c.host = typed;
  co_await runSave(p_.copyWith(c));
}

QCoro::Task<void> PrinterDrawerModel::runSubmitPort(QString text)
{
  if (!open_) co_return;
  const QString typed = text.trimmed();
  if (typed.isEmpty()) co_return;
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
  // Text that is not one to five digits becomes 0, so the range test below catches both kinds of
  // bad input: "12a" gives 0, and "70000" stays 70000 and is too large. Five digits cannot
  // overflow an int.
  const int port = digits.match(typed).hasMatch() ? typed.toInt() : 0;
  if (port < 1 || port > 65535) {
    // The field keeps what was typed, to be mended.
    port_ = text;
    emit fieldsChanged();
    if (ports_) ports_->notice(DevUi::t(QStringLiteral("hwHub.drawer.portInvalid")), NoticeKind::error);
    co_return;
  }
  if (port == p_.port) co_return;
  // Written back from the number, which drops spaces and leading zeros: "08080" shows as 8080.
  port_ = QString::number(port);
  emit fieldsChanged();
  PrinterProfile::Changes c;
  c.port = port;
  co_await runSave(p_.copyWith(c));
}

QCoro::Task<void> PrinterDrawerModel::runRemove()
{
  if (removing_ || !ports_ || !open_) co_return;
  QPointer<PrinterDrawerModel> self(this);
  QPointer<PrinterDrawerPorts> ports = ports_;
  removing_ = true;
  // Name and id are copied before the question, because p_ may change or vanish with the model
  // during the waits below.
  const QString name = p_.name;
  const QString id = p_.id;
  bool yes = false;
  try {
    yes = co_await ports->confirmRemove(name);
  } catch (...) {
    reportCaught(u"asking to remove a printer");
  }
  // Tests only self, so the busy flag is cleared even if the drawer closed during the question. A
  // closed drawer then counts as no consent.
  if (!self) co_return;
  removing_ = false;
  if (!yes || !open_ || !ports) co_return;
  // Loaded after the answer, so changes made to other printers while the question stood open are
  // not overwritten.
  QList<PrinterProfile> all = co_await ports->loadProfiles();
  if (!ports) co_return;
  all.removeIf([&](const PrinterProfile& p) { return p.id == id; });
  ports->saveProfiles(all);
  // The removal is already stored here; without the model only the callback, the notice and the
  // closing are left out.
  if (!self) co_return;
  runChanged();
  ports->notice(DevUi::t(QStringLiteral("hwHub.drawer.removed"), {name}), NoticeKind::success);
  close();
}

QString PrinterDrawerModel::labelWord(const QString& key) const
{
  // Without the ports the key itself is returned, so the label is never blank for that reason.
  return ports_ ? ports_->labelText(key, std::nullopt) : key;
}

void PrinterDrawerModel::openReceiptLayout()
{
  // The open test has to come before close(), which clears the flag.
  if (!ports_ || !open_) return;
  // The layout is a page of its own: the drawer, above every page, makes way.
  close();
  ports_->openReceiptLayout();
}

QCoro::Task<void> PrinterDrawerModel::runRetry(QString id)
{
  // The guard is per job and not for the whole list: different jobs can be retried side by side,
  // the same one not twice.
  if (retrying_.contains(id) || !ports_ || !open_) co_return;
  QPointer<PrinterDrawerModel> self(this);
  QPointer<PrinterDrawerPorts> ports = ports_;
  retrying_.insert(id);
  rebuildPending();
  std::optional<PendingReplay> outcome;
  try {
    outcome = co_await ports->retryNow(id);
  } catch (...) {
    reportCaught(u"printing a pending job again from a printer's drawer");
  }
  if (!self) co_return;
  // Done before open_ is looked at, so the mark never outlives the attempt while the model exists.
  retrying_.remove(id);
  rebuildPending();
  // After an exception there is no outcome and so no notice; the job's row merely loses its
  // retrying mark.
  if (!open_ || !outcome || !ports) co_return;
  switch (*outcome) {
    case PendingReplay::printed:
      ports->notice(DevUi::t(QStringLiteral("hwHub.queue.printed")), NoticeKind::success);
      break;
    case PendingReplay::dropped:
      ports->notice(DevUi::t(QStringLiteral("hwHub.queue.dropped")), NoticeKind::info);
      break;
    case PendingReplay::offline:
      ports->notice(DevUi::t(QStringLiteral("hwHub.queue.stillOffline")), NoticeKind::info);
      break;
    case PendingReplay::busy:
      ports->notice(DevUi::t(QStringLiteral("hwHub.queue.busy")), NoticeKind::info);
      break;
  }
}

}  // namespace vel

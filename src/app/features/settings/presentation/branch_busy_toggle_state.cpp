/*
 * Keeps the end time of the branch's order pause and derives the card's texts and button from it.
 * A load reads the availability, and the pause and resume writes update it from their outcome;
 * each then announces the change, and a known end arms the timer that clears the pause locally.
 * The sheet works on its own snapshot of the closing time and hands one chosen preset to the
 * pause. One busy flag keeps the two writes from overlapping, and the peers are told after each
 * success.
 */
#include "features/settings/presentation/branch_busy_toggle_state.h"

#include <algorithm>
#include <iterator>

#include <QCoroTask>
#include <QtCore/QUuid>
#include <QtQuick/QQuickItem>
#include <nlohmann/json.hpp>

#include "core/env/app_environment.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/i18n/time_text.h"
#include "core/network/http_helper.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "core/widgets/busy_chip/busy_toggle_chip_state.h"
#include "core/widgets/notices/app_notice.h"
#include "features/settings/domain/settings_manager_gate.h"

namespace vel {
namespace {

using PauseJson = nlohmann::ordered_json;

// Takes the language as an argument because the manager gate needs its title in both languages at
// once, whatever the UI shows.
QString pauseTextIn(bool arabic, const char* key, const QStringList& args = {})
{
  return translateArabicOrEnglish(arabic, QString::fromLatin1(key), args);
}
QString pauseText(const char* key, const QStringList& args = {}) { return pauseTextIn(isArabicUi(), key, args); }

QString pauseHhmm(const QDateTime& t) { return localTimeText(t, QStringLiteral("HH:mm")); }

// Gives an object in every case: a missing key, a null or another type yields the shared empty
// one. Callers can then use value(), which throws on a non-object. The empty object is static
// because a reference is returned.
const PauseJson& pauseObject(const PauseJson& parent, const char* key)
{
  static const PauseJson empty = PauseJson::object();
  if (!parent.is_object()) return empty;
  const auto it = parent.find(key);
  return it != parent.end() && it->is_object() ? *it : empty;
}

// Sent once per tap: a retry of the same write is the same write.
HttpHeaders pauseKeyHeader()
{
  HttpHeaders h;
  h.set("Idempotency-Key", QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8());
  return h;
}

}  // namespace

BranchBusyToggleState::BranchBusyToggleState(QObject* parent)
    : QObject(parent),
      resumeTimer_(new ClockTimer(this)),
      presetRows_([](const PausePresetRow& r) { return r.key; },
                  {{"key", [](const PausePresetRow& r) { return QVariant(r.key); }},
                   {"label", [](const PausePresetRow& r) { return QVariant(r.label); }},
                   {"selected", [](const PausePresetRow& r) { return QVariant(r.selected); }}},
                  this)
{
  resumeTimer_->setSingleShot(true);
  connect(resumeTimer_, &ClockTimer::timeout, this, &BranchBusyToggleState::onResumeTimer);
  // Title, line and button label are translated when read, so the signal is enough for them; the
  // preset rows store finished text and have to be rebuilt.
  connect(&I18n::instance(), &I18n::localeChanged, this, [this] {
    emit changed();
    showPresets();
  });
}

BranchBusyToggleState::~BranchBusyToggleState() = default;

void BranchBusyToggleState::setPorts(BranchPausePorts* ports)
{
  if (ports == ports_) return;
  // Both subscriptions belong to the old ports and are dropped before the swap. With null ports
  // the reload below sends nothing and just ends the loading state.
  disconnect(peersSub_);
  disconnect(capsSub_);
  ports_ = ports;
  if (ports_) {
    peersSub_ = connect(&ports_->peers(), &BusyChipPeers::refreshed, this, &BranchBusyToggleState::onExternalChange);
    capsSub_ = connect(&ports_->capabilities(), &StoreCapabilities::capsChanged, this, &BranchBusyToggleState::changed);
  }
  emit portsChanged();
  emit changed();
  reload();
}

bool BranchBusyToggleState::allowed() const { return ports_ && BusyToggleChipState::busyAllowed(ports_->prefs()); }

// No ports, no stored value and a blank value all come out empty, which callers take as no branch.
QString BranchBusyToggleState::branchId() const
{
  return ports_ ? ports_->prefs().getDataString(QStringLiteral("branchId")).value_or(QString()).trimmed() : QString();
}

QString BranchBusyToggleState::token() const
{
  return ports_ ? ports_->prefs().getDataString(QStringLiteral("token")).value_or(QString()) : QString();
}

bool BranchBusyToggleState::shown() const
{
  // A true allowed() also proves ports_ is set, which the next line relies on.
  if (!allowed() || branchId().isEmpty()) return false;
  return ports_->capabilities().posPauseVisible();
}

// Compared with the clock on each call, so a pause whose end has passed already counts as over
// before the timer fires. True implies until_ has a value.
bool BranchBusyToggleState::paused() const { return until_ && *until_ > Clock::now(); }

QString BranchBusyToggleState::title() const
{
  if (!paused()) return pauseText("branchPause.accepting");
  return pauseText("branchPause.pausedUntil", {pauseHhmm(*until_)});
}

QString BranchBusyToggleState::line() const
{
  // An error outranks the state and stays until the next pause or resume starts its write; a
  // reload does not clear it.
  if (errorText_) return *errorText_;
  if (!paused()) return pauseText("branchPause.on");
  if (customerLabel_) return pauseText("branchPause.customersSee", {*customerLabel_});
  return pauseText("branchPause.backOnItsOwn");
}

QString BranchBusyToggleState::buttonLabel() const
{
  return pauseText(paused() ? "branchPause.resume" : "branchPause.pause");
}

bool BranchBusyToggleState::resumeTimerActive() const { return resumeTimer_->isActive(); }

void BranchBusyToggleState::reload() { load(); }

QCoro::Task<void> BranchBusyToggleState::load()
{
  const QString branch = branchId();
  if (!allowed() || branch.isEmpty()) {
    loading_ = false;
    emit changed();
    co_return;
  }
  QPointer<BranchBusyToggleState> self(this);
  const QPointer<BranchPausePorts> ports = ports_;
  const QString tok = token();
  const QString path = EndPoints::branchAvailability(branch);
  const HttpResult r = co_await ports->http().getDataWithToken(tok, path);
  if (!self || !ports) co_return;
  if (!r.ok()) {
    // A failed read keeps the last known pause, closing time and label, and only ends the loading
    // state.
    loading_ = false;
    emit changed();
    co_return;
  }
  const PauseJson& body = r.data();
  const PauseJson& data = pauseObject(body, "data");
  // The availability may sit at the top of the answer or inside "data"; the top one wins when it
  // is an object. contains() comes first because operator[] on a const json must not be given a
  // missing key.
  const bool onTop = body.is_object() && body.contains("availability") && body["availability"].is_object();
  const PauseJson& availability = onTop ? pauseObject(body, "availability") : pauseObject(data, "availability");
  ports->capabilities().applyFrom(body);
  // Applying the capabilities can signal listeners, and one of them may have removed the card.
  if (!self) co_return;
  const QDateTime now = Clock::now();
  until_ = BranchBusyToggle::parseUntil(availability.value("paused_until", PauseJson()), now);
  closingTime_ = BranchBusyToggle::closingTime(availability, now);
  customerLabel_ = BranchBusyToggle::label(availability, data);
  loading_ = false;
  emit changed();
  armResume();
}

void BranchBusyToggleState::onExternalChange()
{
  // A write in flight sets the state itself when answered; a read started now could bring back the
  // older one.
  if (!busy_) reload();
}

void BranchBusyToggleState::armResume() { BusyToggleChipState::startResumeTimer(*resumeTimer_, until_); }

void BranchBusyToggleState::onResumeTimer()
{
  // Copied before the reset, because the peers are told which pause ended.
  const std::optional<QDateTime> ended = until_;
  until_.reset();
  customerLabel_.reset();
  emit changed();
  if (!ports_) return;
  if (ended) ports_->peers().announceResumed(context_, *ended);
  ports_->peers().refresh();
}

void BranchBusyToggleState::tapButton()
{
  if (!buttonEnabled()) return;
  if (paused()) resume();
  else openPauseSheet();
}

void BranchBusyToggleState::openPauseSheet()
{
  // A closing time that came too near since it was read is none.
  sheetClosing_.reset();
  const QDateTime now = Clock::now();
  // Whole minutes are compared, the seconds cut off: 14 min 59 s left counts as 14. A closing time
  // already well past gives a negative number.
  if (closingTime_ && now.secsTo(*closingTime_) / 60 >= BranchBusyToggle::kClosingLeadMinutes)
    sheetClosing_ = closingTime_;
  chosen_.reset();
  showPresets();
  emit sheetChanged();
  emit pauseSheetRequested();
}

void BranchBusyToggleState::showPresets()
{
  const QDateTime now = Clock::now();
  std::vector<PausePresetRow> rows;
  for (const int minutes : kPresetMinutes) {
    const PausePreset p = PausePreset::forMinutes(minutes);
    // A preset must end strictly before closing. At 21:10 with closing at 22:00, 15 and 30 minutes
    // end at 21:25 and 21:40 and stay, while 60 and 120 are left out; the closing chip below
    // covers the rest.
    if (sheetClosing_ && !(p.endFrom(now) < *sheetClosing_)) continue;
    rows.push_back({QString::number(minutes),
                    pauseText("branchPause.preset.minutes", {QString::number(minutes), pauseHhmm(p.endFrom(now))}),
                    chosen_ && chosen_->sameChoice(p)});
  }
  if (sheetClosing_) {
    const PausePreset p = PausePreset::untilClosing(*sheetClosing_);
    rows.push_back({QStringLiteral("closing"), pauseText("branchPause.preset.closing", {pauseHhmm(*sheetClosing_)}),
                    chosen_ && chosen_->sameChoice(p)});
  }
  presetRows_.replace(std::move(rows));
}

QString BranchBusyToggleState::confirmLabel() const
{
  if (!chosen_) return pauseText("branchPause.confirm.pick");
  return pauseText("branchPause.confirm.until", {pauseHhmm(chosen_->endFrom(Clock::now()))});
}

void BranchBusyToggleState::choose(const QString& key)
{
  if (key == QLatin1String("closing")) {
    if (!sheetClosing_) return;
    chosen_ = PausePreset::untilClosing(*sheetClosing_);
  } else {
    bool ok = false;
    const int minutes = key.toInt(&ok);
    // Only the listed lengths are taken: "45" or a non-number returns here and leaves the earlier
    // choice standing.
    if (!ok || std::find(std::begin(kPresetMinutes), std::end(kPresetMinutes), minutes) == std::end(kPresetMinutes))
      return;
    chosen_ = PausePreset::forMinutes(minutes);
  }
  showPresets();
  emit sheetChanged();
}

void BranchBusyToggleState::confirmSheet()
{
  if (!chosen_) return;
  const PausePreset preset = *chosen_;
  // Clearing the choice first makes a second confirm do nothing, and the sheet is closed before
  // the manager gate is asked.
  chosen_.reset();
  emit sheetChanged();
  emit pauseSheetClosed();
  pause(preset);
}

void BranchBusyToggleState::backFromSheet()
{
  chosen_.reset();
  emit sheetChanged();
  emit pauseSheetClosed();
}

// The preset is taken by value because it has to live across two waits, the manager's approval and
// the write. busy_ is set only after approval, so declining leaves the card as it was.
QCoro::Task<void> BranchBusyToggleState::pause(PausePreset preset)
{
  const QString branch = branchId();
  if (branch.isEmpty() || busy_ || !ports_) co_return;
  QPointer<BranchBusyToggleState> self(this);
  const QPointer<BranchPausePorts> ports = ports_;
  ManagerGateAsk ask;
  if (preset.until) {
    const QString at = pauseHhmm(*preset.until);
    ask.titleAr = pauseTextIn(true, "branchPause.gate.closing", {at});
    ask.titleEn = pauseTextIn(false, "branchPause.gate.closing", {at});
  } else {
    const QString minutes = QString::number(preset.minutes.value_or(0));
    ask.titleAr = pauseTextIn(true, "branchPause.gate.minutes", {minutes});
    ask.titleEn = pauseTextIn(false, "branchPause.gate.minutes", {minutes});
  }
  const bool approved = co_await ports->requireManager(std::move(ask));
  if (!self || !ports || !approved) co_return;
  // The closing time passed while the sheet or the gate stood open.
  if (preset.until && !(*preset.until > Clock::now())) co_return;
  // Checked again because another pause or a resume may have started while the gate was open.
  if (busy_) co_return;
  busy_ = true;
  errorText_.reset();
  emit changed();
  PauseJson body = PauseJson::object();
  if (preset.until) {
    // Sent in UTC: 22:00 on a till at UTC+3 goes out as 19:00:00.000Z.
    body["until"] = preset.until->toUTC().toString(Qt::ISODateWithMs).toStdString();
    body["until_closing"] = true;
  } else {
    body["minutes"] = preset.minutes.value_or(0);
  }
  body["reason"] = "busy";
  const QString tok = token();
  const QString path = EndPoints::branchBusy(branch);
  const HttpBody sent(std::move(body));
  const HttpHeaders key = pauseKeyHeader();
  const HttpResult r = co_await ports->http().postDataWithToken(tok, path, sent, key);
  if (!self || !ports) co_return;
  busy_ = false;
  if (!r.ok()) {
    const std::optional<int> status = r.error().status();
    // This one refusal is shown as a notice and locks the capability instead of leaving an error
    // on the card. Every other failure sets the error line, with its own text when no answer came.
    if (status == 403 && StoreCapabilities::codeOf(r.error().body()) == QStringLiteral("capability_locked")) {
      emit changed();
      ports->capabilities().lockPosPause();
      AppNotice::show(context_, pauseText("branchPause.locked"), {.kind = NoticeKind::info});
      co_return;
    }
    errorText_ = pauseText(SettingsManagerGate::noAnswer(r) ? "branchPause.error.noInternet" : "branchPause.error.pause");
    emit changed();
    co_return;
  }
  const PauseJson& answer = r.data();
  const PauseJson& availability = pauseObject(answer, "availability");
  const PauseJson& data = pauseObject(answer, "data");
  const QDateTime now = Clock::now();
  until_ = BranchBusyToggle::parseUntil(availability.value("paused_until", PauseJson()), now);
  // When the answer names no usable end, the chosen one stands in: 30 minutes confirmed at 18:05
  // gives 18:35.
  if (!until_) until_ = preset.until ? *preset.until : now.addSecs(60LL * preset.minutes.value_or(0));
  customerLabel_ = BranchBusyToggle::label(availability, data);
  emit changed();
  armResume();
  ports->peers().refresh();
  if (!self) co_return;
  NoticeOptions notice;
  notice.kind = NoticeKind::info;
  notice.actionLabel = pauseText("branchPause.undo");
  // Undo may be tapped after the card is gone, so the action holds only the weak pointer.
  notice.onAction = [self] {
    if (self) self->resumeNow();
  };
  AppNotice::show(context_, pauseText("branchPause.notice.paused", {pauseHhmm(*until_)}), std::move(notice));
}

void BranchBusyToggleState::resumeNow() { resume(); }

// Unlike a pause, this asks no manager. A failure leaves until_ and the timer alone, so the card
// still shows the pause and it still ends on time.
QCoro::Task<void> BranchBusyToggleState::resume()
{
  const QString branch = branchId();
  if (branch.isEmpty() || busy_ || !ports_) co_return;
  QPointer<BranchBusyToggleState> self(this);
  const QPointer<BranchPausePorts> ports = ports_;
  busy_ = true;
  errorText_.reset();
  emit changed();
  const QString tok = token();
  const QString path = EndPoints::branchResume(branch);
  const HttpBody sent(PauseJson::object());
  const HttpHeaders key = pauseKeyHeader();
  const HttpResult r = co_await ports->http().postDataWithToken(tok, path, sent, key);
  if (!self || !ports) co_return;
  busy_ = false;
  if (!r.ok()) {
    errorText_ = pauseText("branchPause.error.resume");
    emit changed();
    co_return;
  }
  // Stopped so that the old end time does not later fire another refresh for a pause that is
  // already over.
  resumeTimer_->stop();
  until_.reset();
  customerLabel_.reset();
  emit changed();
  ports->peers().refresh();
}

}  // namespace vel

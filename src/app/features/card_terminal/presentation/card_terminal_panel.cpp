/*
 * Turns taps on the settings sheet into saved terminal settings and shows the saved state back as
 * two lists of choices. A choice builds a changed copy of the configuration and hands it to one
 * coroutine, which asks for the manager's PIN, saves and reports a failure. The rows are rebuilt
 * from the settings when the sheet opens and when the settings signal a change, not by the choice
 * itself. Whoever opened the sheet waits on a notifier that fires when it closes or the panel is
 * destroyed.
 */
#include "features/card_terminal/presentation/card_terminal_panel.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QtCore/QPointer>

#include <utility>

#include "core/async/async_notifier.h"
#include "core/i18n/app_i18n.h"

namespace vel {

namespace {

// The key is joined at run time, so an outcome named approve reads cardTerminal.outcome.approve. A
// new outcome needs its text under that pattern in both languages.
QString outcomeLabelKey(SimOutcome outcome) { return QStringLiteral("cardTerminal.outcome.") + simOutcomeName(outcome); }

}  // namespace

// The first function of each list gives the row's key: the outcome's name or the seconds. The
// selection is left out of it, so a row keeps its key when another one is chosen.
CardTerminalPanel::CardTerminalPanel(TerminalSettings& settings, CardTerminalPanelPorts& ports, QObject* parent)
    : QObject(parent), settings_(settings), ports_(ports),
      outcomes_([](const CardOutcomeRow& r) { return r.key; },
                {{"index", [](const CardOutcomeRow& r) { return QVariant(r.index); }},
                 {"key", [](const CardOutcomeRow& r) { return QVariant(r.key); }},
                 {"labelKey", [](const CardOutcomeRow& r) { return QVariant(r.labelKey); }},
                 {"selected", [](const CardOutcomeRow& r) { return QVariant(r.selected); }}}),
      delays_([](const CardDelayRow& r) { return QString::number(r.seconds); },
              {{"seconds", [](const CardDelayRow& r) { return QVariant(r.seconds); }},
               {"current", [](const CardDelayRow& r) { return QVariant(r.current); }}})
{
  connect(&settings_, &TerminalSettings::changed, this, &CardTerminalPanel::refresh);
}

CardTerminalPanel::~CardTerminalPanel()
{
  // Set only while an opening is being waited on; firing it lets that waiter finish instead of
  // hanging on a panel that is gone.
  if (closing_) emit closing_->fired();
}

const QList<int>& CardTerminalPanel::delayChoices()
{
  // Also the list of values chooseDelay() accepts, not only the ones drawn.
  static const QList<int> choices{1, 3, 5, 10, 15};
  return choices;
}

QString CardTerminalPanel::valueLabel(const TerminalConfig& config)
{
  return translate(config.mode == TerminalMode::simulator ? QStringLiteral("cardTerminal.value.simulator")
                                                          : QStringLiteral("cardTerminal.value.off"));
}

QString CardTerminalPanel::terminalId() const
{
  return config_.terminalId.isEmpty() ? QStringLiteral("—") : config_.terminalId;
}

void CardTerminalPanel::refresh()
{
  // Taken before the signal below, since the mode, delay and terminal id getters read this copy.
  config_ = settings_.config();
  std::vector<CardOutcomeRow> outcomes;
  int index = 0;
  for (const SimOutcome o : simOutcomes())
    outcomes.push_back({index++, simOutcomeName(o), outcomeLabelKey(o), o == config_.simOutcome});
  outcomes_.replace(outcomes);
  std::vector<CardDelayRow> delays;
  // A saved delay outside the choices, such as 7, leaves no row marked as current.
  for (const int seconds : delayChoices()) delays.push_back({seconds, seconds == config_.simDelaySeconds});
  delays_.replace(delays);
  emit changed();
}

QCoro::Task<void> CardTerminalPanel::showCardTerminalSheet()
{
  // Held here too: a sender that goes first never resumes its waiter.
  if (!closing_) closing_ = std::make_shared<AsyncNotifier>();
  const std::shared_ptr<AsyncNotifier> closing = closing_;
  refresh();
  // A second call while the sheet is up sends no signal and waits on the same notifier, so one
  // close completes both.
  if (!shown_) {
    shown_ = true;
    emit shownChanged();
  }
  co_await qCoro(closing.get(), &AsyncNotifier::fired);
}

void CardTerminalPanel::closed()
{
  // A repeated close stops here, so an opening is ended once.
  if (!shown_) return;
  shown_ = false;
  emit shownChanged();
  // The next opening waits on a notifier of its own.
  if (const std::shared_ptr<AsyncNotifier> closing = std::exchange(closing_, nullptr)) emit closing->fired();
}

void CardTerminalPanel::chooseMode(bool simulator)
{
  const TerminalConfig now = settings_.config();
  const TerminalMode mode = simulator ? TerminalMode::simulator : TerminalMode::off;
  // The mode already in force returns before the PIN is asked.
  if (now.mode == mode) return;
  update(now.copyWith(mode));
}

void CardTerminalPanel::chooseOutcome(int index)
{
  if (index < 0 || index >= int(simOutcomes().size())) return;
  const TerminalConfig now = settings_.config();
  // The empty first argument leaves the mode as it is; only the outcome changes.
  update(now.copyWith(std::nullopt, simOutcomes()[std::size_t(index)]));
}

void CardTerminalPanel::chooseDelay(int seconds)
{
  const TerminalConfig now = settings_.config();
  if (!delayChoices().contains(seconds) || now.simDelaySeconds == seconds) return;
  update(now.copyWith(std::nullopt, std::nullopt, seconds));
}

// The callers drop the returned task; a QCoro task starts at once and runs on without its owner,
// with the configuration held by value in its own frame.
QCoro::Task<void> CardTerminalPanel::update(TerminalConfig next)
{
  if (busy_) co_return;
  // Becomes null when the panel is destroyed, which can happen during either wait below; no member
  // may be read after a wait before this is checked.
  const QPointer<CardTerminalPanel> self(this);
  const QString title = QStringLiteral("cardTerminal.gate.title");
  const QString detail = QStringLiteral("cardTerminal.gate.detail");
  QString titleAr = translateArabicOrEnglish(true, title);
  QString titleEn = translateArabicOrEnglish(false, title);
  QString detailAr = translateArabicOrEnglish(true, detail);
  QString detailEn = translateArabicOrEnglish(false, detail);
  const bool approved =
      co_await ports_.managerGate(std::move(titleAr), std::move(titleEn), std::move(detailAr), std::move(detailEn));
  // The panel's own existence comes first because shown_ is a member. A sheet closed during the
  // PIN drops the change even when the PIN was accepted.
  if (!self || !approved || !shown_) co_return;
  busy_ = true;
  emit changed();
  const bool saved = co_await settings_.save(std::move(next));
  if (!self) co_return;
  if (!saved) ports_.notice(translate(QStringLiteral("cardTerminal.saveFailed")));
  // The panel outlives its sheet: a save that ends after the sheet closed
  // leaves the next opening free to change.
  busy_ = false;
  emit changed();
}

}  // namespace vel

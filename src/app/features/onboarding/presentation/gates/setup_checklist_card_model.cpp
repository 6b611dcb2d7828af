/*
 * Turns flags from the checklist, the training mode and the till into the card's rows, and runs
 * the step behind a tapped row. Setting or hearing from one of those three leads to onRedraw or
 * check, which emit changed, and changed rebuilds the rows. Products, practice and first sale are
 * read live, while the printer and alert answers come from awaited calls and are kept between
 * checks. Those calls can outlast the card, so the coroutines hold a QPointer to it and test that
 * before using its members again.
 */
#include "features/onboarding/presentation/gates/setup_checklist_card_model.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/session/training_mode.h"
#include "features/onboarding/presentation/gates/setup_checklist_card_ports.h"
#include "core/observability/report_caught.h"

namespace vel {

namespace {
// The Arabic text comes before the English one although the flag asks for English, so swapped
// arguments would compile and show the wrong language.
QString setupChecklistCardModelPick(bool en, const char* ar, const char* english) { return QString::fromUtf8(en ? english : ar); }
}  // namespace

// The keys are what tapRow and runAction match on, so a renamed key must change there too. The
// last two values of a row are hasAction and optional.
QList<SetupChecklistRow> setupChecklistRows(const SetupChecklistProgress& p, bool trainingOn, bool en)
{
  QList<SetupChecklistRow> rows;
  rows.append({QStringLiteral("products"), p.products, setupChecklistCardModelPick(en, "ضيف أصنافك", "Add your products"),
               setupChecklistCardModelPick(en, "ضيف", "Add"), true, false});
  rows.append({QStringLiteral("printer"), p.printer, setupChecklistCardModelPick(en, "وصّل الطابعة", "Connect the printer"),
               setupChecklistCardModelPick(en, "ظبّط", "Set up"), true, false});
  rows.append({QStringLiteral("notifications"), p.notifications,
               setupChecklistCardModelPick(en, "فعّل إشعارات طلبات الأونلاين", "Turn on online-order alerts"), setupChecklistCardModelPick(en, "فعّل", "Turn on"), true,
               false});
  // Training that is already on leaves nothing to start: the action text reads "On" and hasAction
  // is false, so the row cannot be tapped even while no practice order has been counted.
  rows.append({QStringLiteral("practice"), p.practice,
               setupChecklistCardModelPick(en, "اتمرّن على طلب (وضع التدريب)", "Practice an order (training mode)"),
               trainingOn ? setupChecklistCardModelPick(en, "شغال", "On") : setupChecklistCardModelPick(en, "جرّب", "Try"), !trainingOn, true});
  // No button can complete this step; it turns done only through the checklist's firstSaleDone.
  rows.append({QStringLiteral("firstSale"), p.firstSale, setupChecklistCardModelPick(en, "اعمل أول بيعة حقيقية", "Make your first real sale"),
               QString(), false, false});
  return rows;
}

SetupChecklistCardModel::SetupChecklistCardModel(QObject* parent)
    : QObject(parent),
      rows_([](const SetupChecklistShownRow& r) { return r.key; },
            {{"key", [](const SetupChecklistShownRow& r) { return QVariant(r.key); }},
             {"done", [](const SetupChecklistShownRow& r) { return QVariant(r.done); }},
             {"shownLabel", [](const SetupChecklistShownRow& r) { return QVariant(r.shownLabel); }},
             {"actionLabel", [](const SetupChecklistShownRow& r) { return QVariant(r.actionLabel); }},
             {"tappable", [](const SetupChecklistShownRow& r) { return QVariant(r.tappable); }}},
            this)
{
  // Every change of what the card shows redraws the rows with it.
  connect(this, &SetupChecklistCardModel::changed, this, &SetupChecklistCardModel::showRows);
  // A language switch goes through changed as well, so the rows, the title and the accessible text
  // are all read again in the new language.
  connect(&I18n::instance(), &I18n::localeChanged, this, &SetupChecklistCardModel::changed);
  // Nothing has emitted changed yet, so the first rows are filled in directly.
  showRows();
  check();
}

SetupChecklistCardModel::~SetupChecklistCardModel() { alive_ = false; }

void SetupChecklistCardModel::setChecklist(QObject* checklist)
{
  // An object of another type casts to null and is handled like clearing the checklist.
  auto* given = qobject_cast<SetupChecklist*>(checklist);
  if (given == checklist_) return;
  // The stored connection is cut before the pointer moves on, otherwise the previous checklist
  // would keep starting checks on this card.
  disconnect(checklistFollow_);
  checklist_ = given;
  if (given) checklistFollow_ = connect(given, &SetupChecklist::changed, this, [this] { check(); });
  check();
}

QObject* SetupChecklistCardModel::training() const { return training_.data(); }

void SetupChecklistCardModel::setTraining(QObject* training)
{
  auto* mode = qobject_cast<TrainingMode*>(training);
  if (mode == training_) return;
  for (const auto& c : trainingFollows_) disconnect(c);
  trainingFollows_.clear();
  training_ = mode;
  if (mode) {
    trainingFollows_ << connect(mode, &TrainingMode::enabledChanged, this, &SetupChecklistCardModel::onRedraw);
    trainingFollows_ << connect(mode, &TrainingMode::practiceCountChanged, this, &SetupChecklistCardModel::onRedraw);
  }
  onRedraw();
}

QObject* SetupChecklistCardModel::till() const { return till_.data(); }

void SetupChecklistCardModel::setTill(QObject* till)
{
  auto* next = qobject_cast<SetupChecklistCardPorts*>(till);
  if (till_ == next) return;
  disconnect(tillFollow_);
  till_ = next;
  if (next) tillFollow_ = connect(next, &SetupChecklistCardPorts::productsChanged, this, &SetupChecklistCardModel::onRedraw);
  // Answers saved by an earlier card are taken before the redraw, so the first rows drawn with
  // this till already use them; the check below then asks afresh.
  if (next && next->lastAnswers) {
    printerDone_ = next->lastAnswers->printer;
    alertsDone_ = next->lastAnswers->alerts;
  }
  onRedraw();
  check();
}

void SetupChecklistCardModel::setContext(QQuickItem* context)
{
  if (context_ == context) return;
  context_ = context;
  emit changed();
}

// Computed anew on each call. A missing till, training mode or checklist counts its live steps as
// not done, while the printer and alert flags repeat the last finished check.
SetupChecklistProgress SetupChecklistCardModel::progress() const
{
  SetupChecklistProgress p;
  p.products = till_ && till_->productsLoaded();
  p.printer = printerDone_;
  p.notifications = alertsDone_;
  p.practice = training_ && training_->practiceCount() > 0;
  p.firstSale = checklist_ && checklist_->firstSaleDone();
  return p;
}

bool SetupChecklistCardModel::shown() const
{
  return checklist_ && checklist_->isActive() && !progress().complete() && !closing_;
}

void SetupChecklistCardModel::onRedraw()
{
  // Every required step done: nothing shown, and once this frame is drawn
  // the checklist closes for good.
  if (checklist_ && checklist_->isActive() && progress().complete() && !closing_) {
    // Set before the timer is queued, so further redraws cannot queue a second close, and shown
    // stays false even if a step turns undone meanwhile.
    closing_ = true;
    // The zero timer puts the close off until control returns to the event loop. With this object
    // as its context, it is dropped if the card is destroyed first.
    QTimer::singleShot(0, this, [this] {
      if (checklist_) checklist_->close();
    });
  }
  emit changed();
}

void SetupChecklistCardModel::redraw() { onRedraw(); }

void SetupChecklistCardModel::setExpanded(bool v)
{
  if (expanded_ == v) return;
  expanded_ = v;
  emit changed();
}

// Runs on every changed, so it must not emit changed itself. A done row loses its action text and
// is not tappable; an optional one reads, for example, "Practice an order (training mode) ·
// optional".
void SetupChecklistCardModel::showRows()
{
  const bool en = !isArabicUi();
  std::vector<SetupChecklistShownRow> out;
  for (const auto& r : setupChecklistRows(progress(), training_ && training_->isOn(), en))
    out.push_back({r.key, r.done,
                   // In the card's own language, as its other texts.
                   r.optional ? r.label + QStringLiteral(" · ") + setupChecklistCardModelPick(en, "اختياري", "optional")
                              : r.label,
                   r.done ? QString() : r.actionLabel, !r.done && r.hasAction});
  rows_.replace(std::move(out));
}

QString SetupChecklistCardModel::title() const { return setupChecklistCardModelPick(!isArabicUi(), "جهّز المحل", "Set up your store"); }
QString SetupChecklistCardModel::hideTip() const { return setupChecklistCardModelPick(!isArabicUi(), "اخفيها", "Hide"); }

// With 2 steps done of 4 the English text is "Set up your store: 2 of 4".
QString SetupChecklistCardModel::accessibleText() const
{
  const QString n = QString::number(done()), m = QString::number(total());
  return !isArabicUi() ? QStringLiteral("Set up your store: ") + n + QStringLiteral(" of ") + m
                     : QStringLiteral("جهّز المحل: ") + n + QStringLiteral(" من ") + m;
}

// Emits nothing itself; the card hears of the close through the checklist's own changed signal.
void SetupChecklistCardModel::hide()
{
  if (checklist_) checklist_->close();
}

// Asks for the printer, then for the permission, and stores both answers together. A call made
// while one is running, or without an active checklist, only redraws.
QCoro::Task<void> SetupChecklistCardModel::check()
{
  QPointer<SetupChecklistCardModel> self(this);
  if (!checklist_ || !checklist_->isActive() || checking_) {
    onRedraw();
    co_return;
  }
  checking_ = true;
  try {
    QPointer<SetupChecklistCardPorts> till = till_;
    const bool printer = till ? co_await till->hasConfiguredPrinter() : false;
    if (!self) co_return;
    // The till is read again because it may have been replaced or destroyed during the first wait.
    till = self->till_;
    const bool alerts = till ? co_await till->notificationsGranted() : false;
    if (!self) co_return;
    // Assigned only after both calls have returned, so a throw from the second does not leave a
    // new printer answer beside an old alert answer.
    printerDone_ = printer;
    alertsDone_ = alerts;
    if (till) till->lastAnswers = SetupChecklistCardPorts::Answers{printer, alerts};
  } catch (...) {
    // The old answers stay.
  }
  if (!self) co_return;
  // Reached after a failure too, so a later check can run. It is cleared before the redraw so that
  // readers of changed see checking as false.
  checking_ = false;
  onRedraw();
}

// The rows are rebuilt from the current state, so a tap on a step that has since been done, or an
// unknown key, does nothing.
void SetupChecklistCardModel::tapRow(const QString& key)
{
  for (const auto& r : setupChecklistRows(progress(), training_ && training_->isOn(), !isArabicUi()))
    if (r.key == key && !r.done && r.hasAction) runAction(key);
}

// The key is taken by value because the coroutine may resume after the caller's string is gone.
QCoro::Task<void> SetupChecklistCardModel::runAction(QString key)
{
  QPointer<SetupChecklistCardModel> self(this);
  try {
    if (key == QLatin1String("products")) {
      if (till_) till_->addProducts(context_);
      onRedraw();
    } else if (key == QLatin1String("printer")) {
      if (const QPointer<SetupChecklistCardPorts> till = till_) co_await till->openHardwareHub();
      // The step is not assumed done after the hub closes; the printer is asked about again.
      if (self) co_await self->check();
    } else if (key == QLatin1String("notifications")) {
      if (const QPointer<SetupChecklistCardPorts> till = till_) co_await till->requestNotifications();
      // The request returns no answer, so the permission is read back by a new check.
      if (self) co_await self->check();
    } else if (key == QLatin1String("practice")) {
      if (const QPointer<TrainingMode> training = training_) co_await training->set(true);
      if (self && self->checklist_) self->checklist_->raise();
    }
  } catch (...) {
    // A failed step is reported and goes no further, since nobody awaits this task from tapRow.
    reportCaught(u"a setup checklist step");
  }
}

}  // namespace vel

#include "features/salon/presentation/appointment_ticket.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/widgets/dialogs/vo_dialog.h"

namespace vel {

namespace {

QString ticketSlot(const QString& action, const QString& id) { return action + u':' + id; }

}  // namespace

std::vector<SalonConsumedItem> salonConsumedOf(const std::vector<std::vector<ServiceRecipeItem>>& recipes)
{
  std::vector<SalonConsumedItem> out;
  QHash<QString, std::size_t> at;
  for (const std::vector<ServiceRecipeItem>& recipe : recipes) {
    for (const ServiceRecipeItem& item : recipe) {
      auto it = at.constFind(item.stockItemId);
      if (it == at.cend()) {
        it = at.insert(item.stockItemId, out.size());
        out.push_back({item, Decimal()});
      }
      out[*it].quantity += item.quantity;
    }
  }
  return out;
}

QString salonQuantityText(const Decimal& quantity, const std::optional<QString>& unit)
{
  return (BookingUi::money(quantity) + u' ' + unit.value_or(QString())).trimmed();
}

QString salonLineStaffName(const AppointmentServiceLine& line, const AppointmentModel& a,
                           const QHash<QString, QString>& staffNames)
{
  const QString id = line.staffUserId ? *line.staffUserId : a.staffUserId;
  const auto named = staffNames.constFind(id);
  if (named != staffNames.cend()) return *named;
  if (id == a.staffUserId) return a.staffName.value_or(QString());
  return QString();
}

AppointmentTicket::AppointmentTicket(AppointmentModel appointment, std::shared_ptr<SalonRepo> repo,
                                     std::shared_ptr<SalonWriteKeys> keys, VoDialogPresenter& dialogs,
                                     std::optional<BookingCurrency> currency, QObject* parent)
    : QObject(parent),
      a_(std::move(appointment)),
      repo_(std::move(repo)),
      keys_(std::move(keys)),
      dialogs_(dialogs),
      currency_(std::move(currency)),
      lines_([](const SalonTicketLine& l) { return l.lineId; },
             {{"lineId", [](const SalonTicketLine& l) { return QVariant(l.lineId); }},
              {"name", [](const SalonTicketLine& l) { return QVariant(l.name); }},
              {"subtitle", [](const SalonTicketLine& l) { return QVariant(l.subtitle); }},
              {"price", [](const SalonTicketLine& l) { return QVariant(l.price); }}},
             this),
      consumedRows_([](const SalonConsumedRow& r) { return r.stockItemId; },
                    {{"stockItemId", [](const SalonConsumedRow& r) { return QVariant(r.stockItemId); }},
                     {"name", [](const SalonConsumedRow& r) { return QVariant(r.name); }},
                     {"quantity", [](const SalonConsumedRow& r) { return QVariant(r.quantity); }}},
                    this)
{
  std::vector<QString> serviceIds;
  for (const AppointmentServiceLine& line : a_.services)
    if (!line.isCustom && !line.serviceId.isEmpty()) serviceIds.push_back(line.serviceId);
  rebuild();
  loadStaff(QPointer(this), repo_);
  loadConsumed(QPointer(this), repo_, std::move(serviceIds));
}

AppointmentTicket::~AppointmentTicket() = default;

QCoro::Task<void> AppointmentTicket::loadStaff(QPointer<AppointmentTicket> self, std::shared_ptr<SalonRepo> repo)
{
  std::vector<SalonStaffEntry> staff;
  try {
    staff = co_await repo->salonStaff();
  } catch (...) {
    // The lines keep the appointment's own staff name.
    co_return;
  }
  if (!self || self->finished_) co_return;
  for (const SalonStaffEntry& s : staff) self->staffNames_.insert(s.id, s.name);
  self->rebuild();
}

QCoro::Task<void> AppointmentTicket::loadConsumed(QPointer<AppointmentTicket> self, std::shared_ptr<SalonRepo> repo,
                                                  std::vector<QString> serviceIds)
{
  std::vector<std::vector<ServiceRecipeItem>> recipes;
  bool failed = false;
  // One after another: a service booked twice is counted twice.
  for (const QString& id : serviceIds) {
    try {
      recipes.push_back(co_await repo->serviceRecipe(id));
    } catch (const BookingRequestError&) {
      failed = true;
    } catch (const SalonShapeError&) {
      failed = true;
    } catch (const SalonPathError&) {
      failed = true;
    } catch (...) {
      reportCaught(u"salon service recipe");
      failed = true;
    }
    if (failed || !self) break;
  }
  if (!self || self->finished_) co_return;
  if (failed) {
    self->consumed_ = std::vector<SalonConsumedItem>{};
    self->consumedFailed_ = true;
  } else {
    self->consumed_ = salonConsumedOf(recipes);
  }
  self->rebuild();
}

QString AppointmentTicket::statusLabel() const { return salonStatusLabel(a_.status); }

QString AppointmentTicket::badge() const { return appBadgeVariantName(salonStatusBadge(a_.status)); }

QString AppointmentTicket::customer() const
{
  return a_.customerName && !a_.customerName->isEmpty() ? *a_.customerName : translate(QStringLiteral("resv.guest"));
}

QString AppointmentTicket::phone() const { return a_.customerPhone.value_or(QString()); }

QString AppointmentTicket::whenText() const
{
  return BookingUi::dayLabel(a_.startsAt) + QStringLiteral(" · ") + BookingUi::hm(a_.startsAt) +
         QStringLiteral(" – ") + BookingUi::hm(a_.endsAt);
}

QString AppointmentTicket::totalLabel() const
{
  return translateNamed(QStringLiteral("booking.salon.total_line"), {{"min", QString::number(a_.serviceMinutes())}});
}

QString AppointmentTicket::totalPrice() const { return BookingUi::price(a_.servicesTotal(), currency_); }

QString AppointmentTicket::consumedPhase() const
{
  if (!consumed_) return QStringLiteral("loading");
  if (consumedFailed_) return QStringLiteral("failed");
  return consumed_->empty() ? QStringLiteral("none") : QStringLiteral("items");
}

QString AppointmentTicket::consumedHint() const
{
  return translate(a_.status == AppointmentStatus::completed ? QStringLiteral("booking.salon.consumed_done")
                                                             : QStringLiteral("booking.salon.consumed_hint"));
}

QString AppointmentTicket::noticeTone() const
{
  switch (noticeTone_) {
    case NoticeTone::info: return QStringLiteral("info");
    case NoticeTone::error: return QStringLiteral("error");
    case NoticeTone::success: break;
  }
  return QStringLiteral("success");
}

void AppointmentTicket::rebuild()
{
  const bool arabic = isArabicUi();
  std::vector<SalonTicketLine> rows;
  int n = 0;
  for (const AppointmentServiceLine& line : a_.services) {
    SalonTicketLine row;
    // Two lines may share an id (or have none); the place keeps them apart.
    row.lineId = QString::number(n++) + u':' + line.id;
    row.name = arabic ? line.nameAr : line.nameEn;
    QStringList parts;
    const QString staff = salonLineStaffName(line, a_, staffNames_);
    if (!staff.isEmpty()) parts << staff;
    parts << translateNamed(QStringLiteral("booking.minutes_n"), {{"n", QString::number(line.durationMinutes)}});
    // A staff name in Latin letters leads the line; in a right-to-left
    // interface the mark keeps the line reading from the right.
    row.subtitle = (I18n::instance().isRtl() ? QStringLiteral("\u200F") : QString()) + parts.join(QStringLiteral(" · "));
    row.price = BookingUi::price(line.price, currency_);
    rows.push_back(std::move(row));
  }
  lines_.replace(std::move(rows));
  std::vector<SalonConsumedRow> consumed;
  if (consumed_ && !consumedFailed_) {
    for (const SalonConsumedItem& c : *consumed_) {
      const QString name = arabic || c.item.nameEn.isEmpty() ? c.item.nameAr : c.item.nameEn;
      consumed.push_back({c.item.stockItemId, name, salonQuantityText(c.quantity, c.item.unit)});
    }
  }
  consumedRows_.replace(std::move(consumed));
  emit changed();
}

void AppointmentTicket::relabel() { rebuild(); }

void AppointmentTicket::confirm()
{
  if (busy_ || finished_ || !canConfirm()) return;
  runAction(QPointer(this), Act::confirm);
}

void AppointmentTicket::arrive()
{
  if (busy_ || finished_ || !canArrive()) return;
  runAction(QPointer(this), Act::checkIn);
}

void AppointmentTicket::cancel()
{
  if (busy_ || finished_ || !canCancel()) return;
  cancelFlow();
}

QCoro::Task<void> AppointmentTicket::cancelFlow()
{
  QPointer<AppointmentTicket> self(this);
  ConfirmRequest ask;
  ask.title = translate(QStringLiteral("salon.cancel_action"));
  ask.message = translate(QStringLiteral("salon.cancel_confirm"));
  ask.confirmLabel = translate(QStringLiteral("booking.table.cancel_yes"));
  ask.cancelLabel = translate(QStringLiteral("booking.keep"));
  ask.icon = QStringLiteral("event_busy");
  ask.tone = VoTone::danger;
  ask.confirmKey = QStringLiteral("ticket.cancel.confirm");
  const bool yes = co_await dialogs_.confirm(std::move(ask));
  if (!yes || !self || self->busy_ || self->finished_) co_return;
  co_await runAction(self, Act::cancel);
}

QCoro::Task<void> AppointmentTicket::runAction(QPointer<AppointmentTicket> self, Act act)
{
  self->busy_ = true;
  self->notice_.reset();
  emit self->changed();
  const QString id = self->a_.id;
  const QString action = act == Act::confirm ? QStringLiteral("confirm")
                         : act == Act::checkIn ? QStringLiteral("check_in")
                                               : QStringLiteral("cancel");
  const QString slot = ticketSlot(action, id);
  const std::shared_ptr<SalonRepo> repo = self->repo_;
  const std::shared_ptr<SalonWriteKeys> keys = self->keys_;
  const QString key = keys->keyFor(slot);
  std::optional<AppointmentModel> back;
  std::exception_ptr failure;
  bool answered = true;
  try {
    if (act == Act::checkIn) back = co_await repo->checkIn(id, key);
    else back = co_await repo->appointmentAction(id, action, key);
  } catch (const BookingRequestError& e) {
    // Without an answer the write may have happened: the key stays for the
    // next try, which the back end then answers as the first.
    answered = e.error.status().has_value();
    failure = std::current_exception();
  } catch (const SalonShapeError&) {
    failure = std::current_exception();
  } catch (const SalonPathError&) {
    failure = std::current_exception();
  } catch (...) {
    reportCaught(u"salon ticket action");
    failure = std::current_exception();
  }
  if (answered) keys->forget(slot);
  if (!self || self->finished_) co_return;
  if (back) {
    if (back->services.empty()) self->a_.status = back->status;
    else self->a_ = std::move(*back);
    self->changed_ = true;
    const QString done = act == Act::confirm ? QStringLiteral("booking.salon.confirmed")
                         : act == Act::checkIn ? QStringLiteral("booking.salon.arrived")
                                               : QStringLiteral("booking.salon.cancelled");
    self->notice_ = translate(done);
    self->noticeTone_ = NoticeTone::success;
  } else {
    self->notice_ = BookingUi::friendlyError(failure, isArabicUi());
    self->noticeTone_ = NoticeTone::error;
  }
  self->busy_ = false;
  self->rebuild();
}

void AppointmentTicket::done()
{
  if (busy_ || finished_ || !canDone()) return;
  finish(TicketResult::checkout);
}

void AppointmentTicket::close()
{
  if (finished_) return;
  finish(changed_ ? std::optional(TicketResult::changed) : std::nullopt);
}

void AppointmentTicket::dismiss()
{
  if (finished_) return;
  finish(std::nullopt);
}

void AppointmentTicket::finish(std::optional<TicketResult> result)
{
  finished_ = true;
  result_ = result;
  emit changed();
  emit finished();
}

}  // namespace vel

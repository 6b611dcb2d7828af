#include "features/delivery/presentation/fleet/fleet_page_model.h"

#include <QCoroSignal>
#include <QCoroTask>

#include "core/async/async_notifier.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/delivery/presentation/widgets/delivery_kit.h"
#include "features/reservations/presentation/kit/booking_ui.h"

namespace vel {

namespace {

QCoro::Task<FailurePtr> fleetCreateThrough(QPointer<FleetDriversCubit> drivers, FleetDriverDraft draft)
{
  if (!drivers) co_return FailurePtr();
  co_return co_await drivers->create(std::move(draft));
}

QCoro::Task<FailurePtr> fleetUpdateThrough(QPointer<FleetDriversCubit> drivers, qint64 id, FleetDriverDraft draft)
{
  if (!drivers) co_return FailurePtr();
  co_return co_await drivers->update(id, std::move(draft));
}

void fleetNotice(FleetTill* till, const QString& key)
{
  if (till) till->ports().notice(translate(key), NoticeKind::success);
}

void fleetErrorNotice(FleetTill* till, const QString& message)
{
  if (till) till->ports().notice(message, NoticeKind::error);
}

QDate fleetPickerDay(const std::optional<QString>& text)
{
  const std::optional<QDateTime> at = parseApiDate(text);
  return at ? at->date() : Clock::now().toLocalTime().date();
}

// Dates and figures run left to right in Arabic too.
QString fleetLtr(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

std::unique_ptr<ListModel<FleetTileRow>> fleetTileModel()
{
  return std::make_unique<ListModel<FleetTileRow>>(
      [](const FleetTileRow& r) { return r.key; },
      std::vector<ListModel<FleetTileRow>::Role>{
          {"label", [](const FleetTileRow& r) { return QVariant(r.label); }},
          {"figure", [](const FleetTileRow& r) { return QVariant(r.figure); }},
          {"money", [](const FleetTileRow& r) { return QVariant(r.money); }},
          {"colorBySign", [](const FleetTileRow& r) { return QVariant(r.colorBySign); }},
          {"emphasize", [](const FleetTileRow& r) { return QVariant(r.emphasize); }},
          {"tone", [](const FleetTileRow& r) { return QVariant(r.tone); }}});
}

FleetTileRow fleetCount(const char* key, const char* label, qint64 n, const char* tone = "", bool emphasize = false)
{
  FleetTileRow t;
  t.key = QString::fromLatin1(key);
  t.label = translate(QString::fromLatin1(label));
  t.figure = double(n);
  t.tone = QString::fromLatin1(tone);
  t.emphasize = emphasize;
  return t;
}

FleetTileRow fleetMoney(const char* key, const char* label, qint64 minor, bool bySign = false, bool emphasize = false)
{
  FleetTileRow t;
  t.key = QString::fromLatin1(key);
  t.label = translate(QString::fromLatin1(label));
  t.figure = double(minor);
  t.money = true;
  t.colorBySign = bySign;
  t.emphasize = emphasize;
  return t;
}

}  // namespace

QString fleetDotOf(const std::optional<QString>& availability, bool active)
{
  if (!active || !availability) return QString();
  if (*availability == u"online" || *availability == u"on_delivery") return *availability;
  return QStringLiteral("offline");
}

QString fleetVehicleKey(const std::optional<QString>& vehicleType)
{
  const QString v = vehicleType.value_or(QString());
  if (v == u"car" || v == u"bicycle" || v == u"scooter") return v;
  return QStringLiteral("motorcycle");
}

FleetPageModel::FleetPageModel(QObject* parent)
    : QObject(parent),
      driverCards_([](const FleetDriverCardRow& r) { return r.key; },
                   {{"driverId", [](const FleetDriverCardRow& r) { return QVariant(r.id); }},
                    {"name", [](const FleetDriverCardRow& r) { return QVariant(r.name); }},
                    {"phone", [](const FleetDriverCardRow& r) { return QVariant(r.phone); }},
                    {"vehicle", [](const FleetDriverCardRow& r) { return QVariant(r.vehicle); }},
                    {"onTheRoad", [](const FleetDriverCardRow& r) { return QVariant(r.onTheRoad); }},
                    {"active", [](const FleetDriverCardRow& r) { return QVariant(r.active); }},
                    {"mustChangePassword", [](const FleetDriverCardRow& r) { return QVariant(r.mustChangePassword); }},
                    {"availability", [](const FleetDriverCardRow& r) { return QVariant(r.availability); }},
                    {"busy", [](const FleetDriverCardRow& r) { return QVariant(r.busy); }}}),
      tiles_{fleetTileModel(), fleetTileModel(), fleetTileModel(), fleetTileModel()},
      perDriver_([](const FleetOverviewRowView& r) { return r.key; },
                 {{"driverId", [](const FleetOverviewRowView& r) { return QVariant(r.driverId); }},
                  {"driverName", [](const FleetOverviewRowView& r) { return QVariant(r.driverName); }},
                  {"title", [](const FleetOverviewRowView& r) { return QVariant(r.title); }},
                  {"active", [](const FleetOverviewRowView& r) { return QVariant(r.active); }},
                  {"availability", [](const FleetOverviewRowView& r) { return QVariant(r.availability); }},
                  {"activeDeliveries", [](const FleetOverviewRowView& r) { return QVariant(r.activeDeliveries); }},
                  {"owed", [](const FleetOverviewRowView& r) { return QVariant(r.owed); }},
                  {"handedIn", [](const FleetOverviewRowView& r) { return QVariant(r.handedIn); }},
                  {"outstanding", [](const FleetOverviewRowView& r) { return QVariant(r.outstanding); }},
                  {"deliveries", [](const FleetOverviewRowView& r) { return QVariant(r.deliveries); }},
                  {"fees", [](const FleetOverviewRowView& r) { return QVariant(r.fees); }},
                  {"earnings", [](const FleetOverviewRowView& r) { return QVariant(r.earnings); }},
                  {"net", [](const FleetOverviewRowView& r) { return QVariant(r.net); }}})
{
  connect(&I18n::instance(), &I18n::revisionChanged, this, [this] {
    followDrivers();
    followOverview();
  });
}

FleetPageModel::~FleetPageModel()
{
  if (drivers_) drivers_->close();
  if (overview_) overview_->close();
  for (QObject* dialog : {static_cast<QObject*>(driverDialog_.data()), static_cast<QObject*>(resetDialog_.data()),
                          static_cast<QObject*>(passwordDialog_.data())})
    if (dialog) dialog->deleteLater();
}

void FleetPageModel::setTill(FleetTill* till)
{
  if (till_ == till || started_) return;
  till_ = till;
  emit tillChanged();
  if (!building_) start();
}

void FleetPageModel::setCanManage(bool canManage)
{
  if (canManage_ == canManage || started_) return;
  canManage_ = canManage;
  emit tillChanged();
}

void FleetPageModel::setCurrency(const QString& currency)
{
  if (currency_ == currency || started_ || currency.isEmpty()) return;
  currency_ = currency;
  emit tillChanged();
}

void FleetPageModel::componentComplete()
{
  building_ = false;
  start();
}

void FleetPageModel::start()
{
  if (started_ || !till_) return;
  started_ = true;
  std::shared_ptr<FleetRepository> repository = till_->ports().repository();
  overview_ = std::make_unique<FleetOverviewCubit>(repository);
  connect(overview_.get(), &CubitBase::stateChanged, this, [this] { followOverview(); });
  overview_->load();
  // A user who may not manage the fleet has no drivers tab to load.
  if (canManage_) {
    drivers_ = std::make_unique<FleetDriversCubit>(repository);
    connect(drivers_.get(), &CubitBase::stateChanged, this, [this] { followDrivers(); });
    drivers_->load();
  }
  followOverview();
  followDrivers();
}

// ---- the drivers tab ----

void FleetPageModel::followDrivers()
{
  std::vector<FleetDriverCardRow> cards;
  if (drivers_) {
    const FleetDriversState& s = drivers_->state();
    QMap<qint64, int> seen;
    for (const FleetDriver& d : s.drivers) {
      FleetDriverCardRow c;
      c.id = d.id;
      c.key = QString::number(d.id);
      if (const int n = seen[d.id]++; n > 0) c.key += u'#' + QString::number(n);
      c.name = d.name;
      c.phone = d.phone.value_or(QString());
      c.vehicle = translate(QStringLiteral("delivery.fleet.vehicle.") + fleetVehicleKey(d.vehicleType));
      if (d.activeDeliveries > 0)
        c.onTheRoad = translate(QStringLiteral("delivery.fleet.onTheRoad")) + QStringLiteral(": ") +
                      QString::number(d.activeDeliveries);
      c.active = d.isActive;
      c.mustChangePassword = d.passwordMustChange;
      c.availability = fleetDotOf(d.availability, d.isActive);
      c.busy = s.busyDriverId == d.id;
      cards.push_back(std::move(c));
    }
  }
  driverCards_.replace(std::move(cards));
  emit driversChanged();
}

QString FleetPageModel::driversPhase() const
{
  if (!drivers_) return QStringLiteral("loading");
  const FleetDriversState& s = drivers_->state();
  if (!s.drivers.empty()) return QStringLiteral("list");
  if (s.status == LoadStatus::initial || s.status == LoadStatus::loading) return QStringLiteral("loading");
  if (s.status == LoadStatus::failure) return QStringLiteral("failure");
  return QStringLiteral("empty");
}

QString FleetPageModel::driversMessage() const
{
  const QString phase = driversPhase();
  if (phase == u"failure") {
    const FleetDriversState& s = drivers_->state();
    if (s.errorCode == u"permission_denied") return translate(QStringLiteral("delivery.fleet.readOnlyHint"));
    return s.errorMessage.value_or(QString());
  }
  if (phase == u"empty") return translate(QStringLiteral("delivery.fleet.noDrivers"));
  return {};
}

int FleetPageModel::filter() const { return drivers_ ? int(drivers_->state().filter) : 0; }

void FleetPageModel::submitSearch(const QString& text)
{
  if (drivers_) drivers_->setSearch(text);
}

void FleetPageModel::chooseFilter(int filter)
{
  if (!drivers_ || filter < 0 || filter > 2) return;
  drivers_->setFilter(FleetDriverFilter(filter));
}

void FleetPageModel::reloadDrivers()
{
  if (drivers_) drivers_->load();
}

std::optional<FleetDriver> FleetPageModel::driverById(qint64 id) const
{
  if (!drivers_) return std::nullopt;
  for (const FleetDriver& d : drivers_->state().drivers)
    if (d.id == id) return d;
  return std::nullopt;
}

void FleetPageModel::addDriver()
{
  if (!drivers_ || anyDialog()) return;
  runAdd(QPointer<FleetPageModel>(this));
}

void FleetPageModel::editDriver(int id)
{
  if (anyDialog()) return;
  if (const std::optional<FleetDriver> d = driverById(id)) runEdit(QPointer<FleetPageModel>(this), *d);
}

void FleetPageModel::deactivateDriver(int id)
{
  if (anyDialog()) return;
  if (const std::optional<FleetDriver> d = driverById(id)) runDeactivate(QPointer<FleetPageModel>(this), *d);
}

void FleetPageModel::reactivateDriver(int id)
{
  if (driverById(id)) runReactivate(QPointer<FleetPageModel>(this), id);
}

void FleetPageModel::resetPassword(int id)
{
  if (anyDialog()) return;
  if (const std::optional<FleetDriver> d = driverById(id)) runReset(QPointer<FleetPageModel>(this), *d);
}

QCoro::Task<std::optional<FleetDriverDialog::Outcome>> FleetPageModel::showDriverDialog(QPointer<FleetPageModel> self,
                                                                                      FleetDriverDialog* dialog)
{
  QPointer<FleetDriverDialog> open(dialog);
  const auto ended = notifierForEndOf(dialog, &FleetDriverDialog::finished);
  self->driverDialog_ = dialog;
  emit self->dialogsChanged();
  co_await qCoro(ended.get(), &AsyncNotifier::fired);
  if (!self || !open) co_return std::nullopt;
  const std::optional<FleetDriverDialog::Outcome> outcome = open->outcome();
  if (self->driverDialog_ == open) {
    self->driverDialog_ = nullptr;
    emit self->dialogsChanged();
  }
  open->deleteLater();
  co_return outcome;
}

QCoro::Task<void> FleetPageModel::runAdd(QPointer<FleetPageModel> self)
{
  QPointer<FleetDriversCubit> drivers = self->drivers_.get();
  auto* dialog = new FleetDriverDialog(
      std::nullopt, self->currency_,
      [drivers](FleetDriverDraft draft) { return fleetCreateThrough(drivers, std::move(draft)); }, self.data());
  const std::optional<FleetDriverDialog::Outcome> outcome = co_await showDriverDialog(self, dialog);
  if (!self || outcome != FleetDriverDialog::Outcome::saved) co_return;
  fleetNotice(self->till_, QStringLiteral("delivery.fleet.saved"));
  if (self->overview_) self->overview_->load();
}

QCoro::Task<void> FleetPageModel::runEdit(QPointer<FleetPageModel> self, FleetDriver driver)
{
  QPointer<FleetDriversCubit> drivers = self->drivers_.get();
  const qint64 id = driver.id;
  auto* dialog = new FleetDriverDialog(
      driver, self->currency_,
      [drivers, id](FleetDriverDraft draft) { return fleetUpdateThrough(drivers, id, std::move(draft)); },
      self.data());
  const std::optional<FleetDriverDialog::Outcome> outcome = co_await showDriverDialog(self, dialog);
  if (!self || outcome != FleetDriverDialog::Outcome::saved) co_return;
  fleetNotice(self->till_, QStringLiteral("delivery.fleet.saved"));
}

QCoro::Task<void> FleetPageModel::runDeactivate(QPointer<FleetPageModel> self, FleetDriver driver)
{
  if (!self->till_) co_return;
  ConfirmRequest ask;
  ask.title = translate(QStringLiteral("delivery.fleet.deactivate")) + QStringLiteral(": ") + driver.name;
  ask.message = translate(QStringLiteral("delivery.fleet.deactivateConfirm"));
  ask.confirmLabel = translate(QStringLiteral("delivery.fleet.deactivate"));
  ask.cancelLabel = translate(QStringLiteral("delivery.cancel"));
  ask.icon = QStringLiteral("person_off");
  ask.tone = VoTone::danger;
  QPointer<FleetTill> till = self->till_;
  const bool yes = co_await till->ports().confirm(std::move(ask));
  if (!self || !yes || !self->drivers_) co_return;
  const FailurePtr failure = co_await self->drivers_->deactivate(driver.id);
  if (!self) co_return;
  if (failure) {
    fleetErrorNotice(self->till_, failure->message);
    co_return;
  }
  if (self->overview_) self->overview_->load();
}

QCoro::Task<void> FleetPageModel::runReactivate(QPointer<FleetPageModel> self, qint64 id)
{
  if (!self->drivers_) co_return;
  const FailurePtr failure = co_await self->drivers_->reactivate(id);
  if (!self) co_return;
  if (failure) {
    fleetErrorNotice(self->till_, failure->message);
    co_return;
  }
  if (self->overview_) self->overview_->load();
}

QCoro::Task<void> FleetPageModel::runReset(QPointer<FleetPageModel> self, FleetDriver driver)
{
  auto* ask = new FleetResetPasswordDialog(driver.name, self.data());
  QPointer<FleetResetPasswordDialog> open(ask);
  {
    const auto ended = notifierForEndOf(ask, &FleetResetPasswordDialog::finished);
    self->resetDialog_ = ask;
    emit self->dialogsChanged();
    co_await qCoro(ended.get(), &AsyncNotifier::fired);
  }
  if (!self || !open) co_return;
  const std::optional<QString> typed = open->result();
  self->resetDialog_ = nullptr;
  emit self->dialogsChanged();
  open->deleteLater();
  if (!typed || !self->drivers_) co_return;
  const std::optional<QString> password = typed->isEmpty() ? std::nullopt : typed;
  const std::optional<Result<FleetPasswordReset>> answer = co_await self->drivers_->resetPassword(driver.id, password);
  if (!self || !answer || !self->till_) co_return;
  if (!answer->ok()) {
    fleetErrorNotice(self->till_, answer->failure().message);
    co_return;
  }
  const std::optional<QString> temporary = answer->value().temporaryPassword;
  if (!temporary) {
    fleetNotice(self->till_, QStringLiteral("delivery.fleet.saved"));
    co_return;
  }
  auto* shown = new FleetTemporaryPasswordDialog(*temporary, self->till_->secrets(), self.data());
  QObject::connect(shown, &FleetTemporaryPasswordDialog::copied, self.data(),
                   [page = self.data()] { fleetNotice(page->till_, QStringLiteral("delivery.fleet.copied")); });
  QPointer<FleetTemporaryPasswordDialog> kept(shown);
  {
    const auto ended = notifierForEndOf(shown, &FleetTemporaryPasswordDialog::finished);
    self->passwordDialog_ = shown;
    emit self->dialogsChanged();
    co_await qCoro(ended.get(), &AsyncNotifier::fired);
  }
  if (!self || !kept) co_return;
  // The password goes with its dialog: once closed it cannot be shown again.
  self->passwordDialog_ = nullptr;
  emit self->dialogsChanged();
  kept->deleteLater();
}

// ---- the overview tab ----

void FleetPageModel::followOverview()
{
  std::array<std::vector<FleetTileRow>, 4> sections;
  std::vector<FleetOverviewRowView> rows;
  if (overview_ && overview_->state().overview) {
    const FleetOverview& o = *overview_->state().overview;
    sections[0] = {fleetCount("total", "delivery.fleet.driversTotal", o.driversTotal),
                   fleetCount("online", "delivery.availability.online", o.driversOnline, "online"),
                   fleetCount("onDelivery", "delivery.availability.on_delivery", o.driversOnDelivery, "accent"),
                   fleetCount("offline", "delivery.availability.offline", o.driversOffline),
                   fleetCount("deactivated", "delivery.fleet.deactivated", o.driversDeactivated)};
    sections[1] = {fleetCount("inProgress", "delivery.inProgress", o.inProgress, "", true),
                   fleetCount("pending", "delivery.fleet.pendingAssignment", o.pendingAssignment),
                   fleetCount("onTheRoad", "delivery.fleet.onTheRoad", o.onTheRoad)};
    sections[2] = {fleetMoney("owed", "delivery.cod.owed", o.owed),
                   fleetMoney("handedIn", "delivery.cod.handedIn", o.handedIn),
                   fleetMoney("outstanding", "delivery.cod.outstanding", o.outstanding, true, true)};
    sections[3] = {fleetCount("delivered", "delivery.fleet.deliveredTrips", o.deliveredTrips),
                   fleetMoney("fees", "delivery.profit.fees", o.deliveryFees),
                   fleetMoney("earnings", "delivery.profit.driverEarnings", o.driverEarnings),
                   fleetMoney("net", "delivery.profit.net", o.net, false, true)};
    QMap<qint64, int> seen;
    for (const FleetDriverRow& r : o.perDriver) {
      FleetOverviewRowView v;
      v.driverId = r.driver.id;
      v.key = QString::number(r.driver.id);
      if (const int n = seen[r.driver.id]++; n > 0) v.key += u'#' + QString::number(n);
      v.driverName = r.driver.name.value_or(QString());
      v.title = v.driverName.isEmpty() ? u'#' + QString::number(r.driver.id) : v.driverName;
      v.active = r.isActive;
      v.availability = fleetDotOf(r.driver.availability, r.isActive);
      v.activeDeliveries = r.activeDeliveries;
      v.owed = double(r.owed);
      v.handedIn = double(r.handedIn);
      v.outstanding = double(r.outstanding);
      v.deliveries = r.deliveries;
      v.fees = double(r.deliveryFees);
      v.earnings = double(r.driverEarnings);
      v.net = double(r.net);
      rows.push_back(std::move(v));
    }
  }
  for (std::size_t i = 0; i < sections.size(); ++i) tiles_[i]->replace(std::move(sections[i]));
  perDriver_.replace(std::move(rows));
  emit overviewChanged();
}

QString FleetPageModel::overviewPhase() const
{
  if (!overview_) return QStringLiteral("loading");
  const FleetOverviewState& s = overview_->state();
  if (s.overview) return QStringLiteral("figures");
  return s.status == LoadStatus::failure ? QStringLiteral("failure") : QStringLiteral("loading");
}

QString FleetPageModel::overviewMessage() const
{
  if (overviewPhase() == u"failure") return overview_->state().errorMessage.value_or(QString());
  return {};
}

QString FleetPageModel::overviewCurrency() const
{
  if (overview_ && overview_->state().overview) return overview_->state().overview->currency;
  return currency_;
}

QString FleetPageModel::rangeText() const
{
  if (!overview_ || !overview_->state().overview) return {};
  const FleetOverview& o = *overview_->state().overview;
  // One end alone names that day, as a range of one day does.
  if (o.dateFrom && o.dateTo && *o.dateFrom != *o.dateTo)
    return fleetLtr(*o.dateFrom + QStringLiteral(" → ") + *o.dateTo);
  if (o.dateFrom) return fleetLtr(*o.dateFrom);
  if (o.dateTo) return fleetLtr(*o.dateTo);
  return {};
}

QString FleetPageModel::switchCase() const
{
  if (till_) {
    const Capability delivery = till_->ports().deliveryCapability();
    if (delivery.reported && !delivery.storeCanEdit) return QStringLiteral("locked");
  }
  const bool overviewAllows = overview_ && overview_->state().overview && overview_->state().overview->canManage;
  return overviewAllows && canManage_ ? QStringLiteral("switch") : QStringLiteral("hint");
}

QString FleetPageModel::lockedLine() const
{
  if (!till_) return {};
  return translate(QStringLiteral("delivery.fleet.deliverySwitch")) + QStringLiteral(" · ") +
         StoreCapabilities::lockedLine(till_->ports().deliveryCapability(), I18n::instance().isArabic());
}

bool FleetPageModel::deliveryEnabled() const
{
  return overview_ && overview_->state().overview && overview_->state().overview->deliveryEnabled;
}

bool FleetPageModel::toggling() const { return overview_ && overview_->state().toggling; }

void FleetPageModel::reloadOverview()
{
  if (overview_) overview_->load();
}

QDate FleetPageModel::latestDay() const { return Clock::now().toLocalTime().date(); }

QDate FleetPageModel::pickerFrom() const { return fleetPickerDay(overview_ ? overview_->dateFrom() : std::nullopt); }

QDate FleetPageModel::pickerTo() const { return fleetPickerDay(overview_ ? overview_->dateTo() : std::nullopt); }

void FleetPageModel::pickRange(const QDate& from, const QDate& to)
{
  if (!overview_ || !from.isValid() || !to.isValid()) return;
  overview_->setRange(BookingUi::ymd(from.startOfDay()), BookingUi::ymd(to.startOfDay()));
}

void FleetPageModel::toggleDelivery(bool on)
{
  if (!overview_ || toggling() || switchCase() != u"switch") return;
  runToggle(QPointer<FleetPageModel>(this), on);
}

QCoro::Task<void> FleetPageModel::runToggle(QPointer<FleetPageModel> self, bool on)
{
  if (!on) {
    const qint64 count = self->overview_->state().overview ? self->overview_->state().overview->inProgress : 0;
    ConfirmRequest ask;
    ask.title = translate(QStringLiteral("delivery.fleet.turnOffTitle"));
    ask.message = translateNamed(QStringLiteral("delivery.fleet.turnOffBody"), {{QStringLiteral("count"), QString::number(count)}});
    ask.confirmLabel = translate(QStringLiteral("delivery.fleet.turnOff"));
    ask.cancelLabel = translate(QStringLiteral("delivery.cancel"));
    ask.icon = QStringLiteral("delivery");
    ask.tone = VoTone::warning;
    QPointer<FleetTill> till = self->till_;
    const bool yes = co_await till->ports().confirm(std::move(ask));
    if (!self || !yes || !self->overview_) co_return;
  }
  const std::optional<QString> message = co_await self->overview_->setDeliveryEnabled(on);
  if (!self || !message) co_return;
  fleetErrorNotice(self->till_, *message);
}

}  // namespace vel

/*
 * Turns the state of a deliveries cubit into the cards, chips, labels and list phase that QML
 * binds to. Setting a till creates the cubit, which this model owns, and starts its first load;
 * from then on each state change runs follow(), which rebuilds the rows and emits changed(). User
 * actions travel the other way, into the cubit, and show up through its next state. Assigning goes
 * through the till's sheet, and the delivery it returns is put back into the cubit's list. The
 * settings cubit is only borrowed, and its changes are signalled separately.
 */
#include "features/delivery/presentation/board/delivery_board_model.h"

#include <QCoroTask>
#include <QtCore/QHash>

#include <algorithm>

#include "core/currency/minor_units.h"
#include "core/i18n/app_i18n.h"
#include "core/i18n/time_text.h"

namespace vel {

// The texts are translated and formatted here, once, so a row is tied to the language in use when
// it was made.
DeliveryCardRow DeliveryCardRow::of(const DeliveryOrder& d)
{
  DeliveryCardRow row;
  row.uuid = d.uuid;
  row.key = d.uuid;
  const QString number = d.order.orderNumber.value_or(QString()).trimmed();
  // A missing or blank order number shows as a dash: " 12 " gives the label and "12", "  " gives
  // the label and "—".
  row.orderLine = translate(QStringLiteral("delivery.orderNo")) + u' ' + (number.isEmpty() ? QStringLiteral("—") : number);
  row.status = d.status;
  const QString labelKey = deliveryStatusLabelKey(d.status);
  // Getting the status itself back as its key means there is nothing to translate, so the raw
  // status is shown.
  row.statusLabel = labelKey == d.status ? d.status : translate(labelKey);
  row.statusRole = deliveryStatusColorRole(d.status);
  // The delivery's own time comes first, then its order's; with neither, `when` stays empty.
  const std::optional<QDateTime> at = d.createdAt ? d.createdAt : d.order.createdAt;
  if (at) row.when = localTimeText(*at, QStringLiteral("d MMM, HH:mm"));
  row.address = d.dropoffAddress.value_or(QString());
  const QString name = d.order.deliveryContactName.value_or(QString());
  const QString phone = d.order.deliveryPhone.value_or(QString());
  // U+2066 and U+2069 open and close a left-to-right isolate around the phone alone, leaving the
  // name's direction as it is.
  if (!name.isEmpty() || !phone.isEmpty())
    // The phone reads left to right in Arabic too.
    row.contact = name + QStringLiteral("  ") + (phone.isEmpty() ? QString() : QChar(0x2066) + phone + QChar(0x2069));
  const QString driver = d.driver ? d.driver->name.value_or(QString()).trimmed() : QString();
  // A driver whose name is missing or blank is shown as no driver.
  row.noDriver = driver.isEmpty();
  row.driverLine = row.noDriver ? translate(QStringLiteral("delivery.noDriver")) : driver;
  // Added in both cases, so an offer without a driver reads as "no driver" followed by the offer
  // note.
  if (d.assignment == u"offer")
    row.driverLine += QStringLiteral(" (") + translate(QStringLiteral("delivery.viaOffer")) + u')';
  if (d.failureReason && !d.failureReason->isEmpty())
    row.failureLine = translate(QStringLiteral("delivery.failureReason")) + QStringLiteral(": ") + *d.failureReason;
  row.total = MinorUnits::format(d.order.totalMinor, d.currency);
  row.cod = d.isCod;
  row.codCollected = d.codCollected;
  row.awaitingPayment = deliveryAwaitsPayment(d);
  // A code alone is not enough: the line appears only when the handoff requires it.
  if (d.pickupCode && !d.pickupCode->isEmpty() && d.handoffCodeRequired)
    row.pickupLine = translate(QStringLiteral("delivery.pickupCode")) + QStringLiteral(": ") + *d.pickupCode;
  row.assignable = deliveryIsAssignable(d);
  return row;
}

// Cards are keyed by `key`, not `uuid`, because the same delivery can be listed twice. Chips are
// keyed by their wire value, which is empty for the "all" chip.
DeliveryBoardModel::DeliveryBoardModel(QObject* parent)
    : QObject(parent),
      cards_([](const DeliveryCardRow& r) { return r.key; },
             {{"uuid", [](const DeliveryCardRow& r) { return QVariant(r.uuid); }},
              {"orderLine", [](const DeliveryCardRow& r) { return QVariant(r.orderLine); }},
              {"status", [](const DeliveryCardRow& r) { return QVariant(r.status); }},
              {"statusLabel", [](const DeliveryCardRow& r) { return QVariant(r.statusLabel); }},
              {"statusRole", [](const DeliveryCardRow& r) { return QVariant(r.statusRole); }},
              {"when", [](const DeliveryCardRow& r) { return QVariant(r.when); }},
              {"address", [](const DeliveryCardRow& r) { return QVariant(r.address); }},
              {"contact", [](const DeliveryCardRow& r) { return QVariant(r.contact); }},
              {"driverLine", [](const DeliveryCardRow& r) { return QVariant(r.driverLine); }},
              {"noDriver", [](const DeliveryCardRow& r) { return QVariant(r.noDriver); }},
              {"failureLine", [](const DeliveryCardRow& r) { return QVariant(r.failureLine); }},
              {"total", [](const DeliveryCardRow& r) { return QVariant(r.total); }},
              {"cod", [](const DeliveryCardRow& r) { return QVariant(r.cod); }},
              {"codCollected", [](const DeliveryCardRow& r) { return QVariant(r.codCollected); }},
              {"awaitingPayment", [](const DeliveryCardRow& r) { return QVariant(r.awaitingPayment); }},
              {"pickupLine", [](const DeliveryCardRow& r) { return QVariant(r.pickupLine); }},
              {"assignable", [](const DeliveryCardRow& r) { return QVariant(r.assignable); }}}),
      chips_([](const DeliveryChipRow& r) { return r.wire; },
             {{"wire", [](const DeliveryChipRow& r) { return QVariant(r.wire); }},
              {"label", [](const DeliveryChipRow& r) { return QVariant(r.label); }},
              {"selected", [](const DeliveryChipRow& r) { return QVariant(r.selected); }}})
{
  // The deliveries are unchanged after a language switch, so follow() would reuse rows in the old
  // language. Emptying both caches first forces every card to be made again.
  connect(&I18n::instance(), &I18n::revisionChanged, this, [this] {
    madeFrom_.clear();
    made_.clear();
    follow();
  });
}

DeliveryBoardModel::~DeliveryBoardModel()
{
  // Members are destroyed in reverse order, the row lists before the cubit, so it is closed while
  // the lists still exist.
  if (cubit_) cubit_->close();
}

// Setting the same till again does nothing, so the list is not reloaded. A different one gets a
// new cubit, and null leaves the model without one, which empties cards and chips.
void DeliveryBoardModel::setTill(DeliveryTill* till)
{
  if (till_ == till) return;
  if (cubit_) cubit_->close();
  cubit_.reset();
  till_ = till;
  if (till_) {
    cubit_ = std::make_unique<DeliveryOrdersCubit>(till_->ports().repository());
    // Connected before load() so that states emitted as the load starts already reach follow().
    connect(cubit_.get(), &CubitBase::stateChanged, this, [this] { follow(); });
    cubit_->load();
  }
  emit tillChanged();
  follow();
}

void DeliveryBoardModel::setSettings(QObject* settings)
{
  // An object of another type casts to null and counts as having no settings.
  auto* holder = qobject_cast<DeliverySettingsCubit*>(settings);
  if (settings_ == holder) return;
  if (settings_) disconnect(settings_, nullptr, this, nullptr);
  settings_ = holder;
  // The fleet button comes once the settings are known.
  if (settings_) connect(settings_, &CubitBase::stateChanged, this, &DeliveryBoardModel::settingsChanged);
  emit settingsChanged();
}

bool DeliveryBoardModel::fleetShown() const { return settings_ && settings_->state().settings.has_value(); }

// fleetShown() comes first because it proves that both the pointer and the optional may be
// dereferenced.
bool DeliveryBoardModel::canManageFleet() const { return fleetShown() && settings_->state().settings->canManageFleet; }

QString DeliveryBoardModel::storeCurrency() const
{
  return fleetShown() ? settings_->state().settings->currency : QStringLiteral("SAR");
}

// 0 is in progress, 1 is completed, and 0 also stands for no cubit yet. chooseGroup() takes the
// same numbers and reads anything but 1 as in progress.
int DeliveryBoardModel::group() const
{
  return cubit_ && cubit_->state().group == DeliveryGroup::completed ? 1 : 0;
}

QString DeliveryBoardModel::inProgressLabel() const
{
  const qint64 n = cubit_ ? cubit_->state().counts.inProgress : 0;
  return translate(QStringLiteral("delivery.inProgress")) + QStringLiteral(" (") + QString::number(n) + u')';
}

QString DeliveryBoardModel::completedLabel() const
{
  const qint64 n = cubit_ ? cubit_->state().counts.completed : 0;
  return translate(QStringLiteral("delivery.completed")) + QStringLiteral(" (") + QString::number(n) + u')';
}

QString DeliveryBoardModel::phase() const
{
  if (!cubit_) return QStringLiteral("loading");
  const DeliveryOrdersState& s = cubit_->state();
  // Tested before the status, so a reload or a failure with cards already present keeps showing
  // them; "failure" and its message appear only on an empty list.
  if (!s.items.empty()) return QStringLiteral("list");
  if (s.status == LoadStatus::initial || s.status == LoadStatus::loading) return QStringLiteral("loading");
  if (s.status == LoadStatus::failure) return QStringLiteral("failure");
  return QStringLiteral("empty");
}

QString DeliveryBoardModel::message() const
{
  const QString p = phase();
  // "failure" is only returned when there is a cubit, so no further null check is needed.
  if (p == u"failure") return cubit_->state().error.value_or(QString());
  if (p == u"empty") return translate(QStringLiteral("delivery.empty"));
  return {};
}

bool DeliveryBoardModel::hasMore() const { return cubit_ && cubit_->state().page < cubit_->state().lastPage; }

void DeliveryBoardModel::follow()
{
  if (!cubit_) {
    cards_.replace({});
    chips_.replace({});
    emit changed();
    return;
  }
  const DeliveryOrdersState& s = cubit_->state();
  std::vector<DeliveryCardRow> rows;
  rows.reserve(s.items.size());
  // Pages are appended as they come: a delivery listed twice keeps a card of
  // its own for each listing.
  QHash<QString, int> seen;
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    const DeliveryOrder& d = s.items[i];
    // Rows are reused by position: going from 20 to 40 deliveries makes 20 new cards, while one
    // inserted at the top shifts the rest, and they are made again.
    const bool same = i < madeFrom_.size() && madeFrom_[i] == d;
    DeliveryCardRow row = same ? made_[i] : DeliveryCardRow::of(d);
    // A reused row may carry a suffix from last time, so the key starts over from the uuid. The
    // same uuid listed three times gives "a", "a#1" and "a#2".
    row.key = row.uuid;
    if (const int n = seen[row.key]++; n > 0) row.key += u'#' + QString::number(n);
    rows.push_back(std::move(row));
  }
  // Both caches must keep the same length and order, since made_ is read at an index checked
  // against madeFrom_. made_ is copied before the rows are moved into the list.
  madeFrom_ = s.items;
  made_ = rows;
  cards_.replace(std::move(rows));

  std::vector<DeliveryChipRow> chips;
  // Selected when no filter is set; an unset filter equals no wire value, so the status chips
  // below are then all unselected.
  chips.push_back({QString(), translate(QStringLiteral("delivery.allStatuses")), !s.statusFilter});
  for (DeliveryStatus status : deliveryStatusesOf(s.group)) {
    const QString wire = deliveryStatusWire(status);
    chips.push_back({wire, translate(deliveryStatusLabelKey(wire)), s.statusFilter == wire});
  }
  chips_.replace(std::move(chips));
  emit changed();
}

void DeliveryBoardModel::chooseGroup(int group)
{
  if (cubit_) cubit_->setGroup(group == 1 ? DeliveryGroup::completed : DeliveryGroup::inProgress);
}

void DeliveryBoardModel::chooseStatus(const QString& wire)
{
  if (!cubit_) return;
  cubit_->setStatusFilter(wire.isEmpty() ? std::nullopt : std::optional<QString>(wire));
}

void DeliveryBoardModel::reload()
{
  if (cubit_) cubit_->load();
}

void DeliveryBoardModel::pullRefresh()
{
  // Another pull is ignored until the current one ends. reload() does not touch this flag.
  if (!cubit_ || refreshing_) return;
  runRefresh(QPointer<DeliveryBoardModel>(this), cubit_.get());
}

QCoro::Task<void> DeliveryBoardModel::runRefresh(QPointer<DeliveryBoardModel> self, DeliveryOrdersCubit* cubit)
{
  // QCoro starts a task at once, so `self` is still alive here, before the first wait.
  self->refreshing_ = true;
  emit self->changed();
  co_await cubit->load();
  // The model may be gone by now, and a change of till may have replaced the cubit, so `cubit` is
  // not used after the wait.
  if (!self) co_return;
  self->refreshing_ = false;
  emit self->changed();
}

void DeliveryBoardModel::nearEnd()
{
  if (cubit_) cubit_->loadMore();
}

void DeliveryBoardModel::assign(const QString& uuid)
{
  if (!cubit_ || !till_) return;
  const std::vector<DeliveryOrder>& items = cubit_->state().items;
  const auto at = std::find_if(items.begin(), items.end(), [&](const DeliveryOrder& d) { return d.uuid == uuid; });
  // Looked up afresh in the current list: a card whose delivery has left it, or can no longer be
  // assigned, opens nothing.
  if (at == items.end() || !deliveryIsAssignable(*at)) return;
  const std::optional<DeliverySettings> settings =
      settings_ ? settings_->state().settings : std::optional<DeliverySettings>();
  AssignSheetArgs args;
  // All three must hold, so no offer is possible while the settings are unknown.
  args.allowOffer = deliveryCanSendOffer(*at) && settings && settings->usesPlatformPool;
  args.currency = at->currency;
  args.deliveryId = at->uuid;
  args.row = *at;
  // Guarded because the callback may outlive this cubit, for example after a change of till; the
  // update is then dropped. It lets a converted delivery reach the list even if the sheet later
  // closes without a result.
  QPointer<DeliveryOrdersCubit> cubit = cubit_.get();
  args.onConverted = [cubit](const DeliveryOrder& converted) {
    if (cubit) cubit->applyUpdatedRow(converted);
  };
  runAssign(QPointer<DeliveryBoardModel>(this), till_, std::move(args));
}

QCoro::Task<void> DeliveryBoardModel::runAssign(QPointer<DeliveryBoardModel> self, QPointer<DeliveryTill> till,
                                                AssignSheetArgs args)
{
  const std::optional<DeliveryOrder> result = co_await till->showAssignDriverSheet(std::move(args));
  // Besides the sheet closing with nothing, the model may have been deleted or have lost its till
  // while it was open.
  if (!self || !result || !self->cubit_) co_return;
  self->cubit_->applyUpdatedRow(*result);
}

}  // namespace vel

/*
 * Flattens the settings holder's state into the values the panel shows, and starts its fetches. A
 * state change, a locale change or a new till runs follow(), which rebuilds the whole view and the
 * type chips before emitting changed(). refresh() and retry() share fetch(), which reads no result
 * itself: new data shows once the holder's state changes.
 */
#include "features/settings/presentation/store_info_panel.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"

namespace vel {

StoreInfoView StoreInfoView::of(const SettingState& state)
{
  StoreInfoView v;
  // While the state holds a store its kind is not looked at, so an error state that still carries
  // one shows the profile.
  if (!state.store) {
    if (state.kind == SettingState::Kind::errorStoreData) {
      v.mode = QStringLiteral("retry");
      v.message = state.message.trimmed().isEmpty() ? translate(QStringLiteral("Failed to load store information"))
                                                    : state.message;
    }
    return v;
  }
  const MyStore& store = state.store->store;
  v.mode = QStringLiteral("profile");
  v.name = store.name.value_or(QStringLiteral("-"));
  v.verified = store.isVerified;
  if (store.types)
    for (const StoreType& type : *store.types)
      if (type.name && !type.name->isEmpty()) v.types << *type.name;
  v.vatNumber = store.taxRegistrationNumber ? QString::number(*store.taxRegistrationNumber) : QStringLiteral("-");
  const QString address = store.address.value_or(QString());
  v.address = address.trimmed().isEmpty() ? QStringLiteral("-") : address;
  v.logo = store.logo.value_or(QString());
  return v;
}

StoreInfoPanel::StoreInfoPanel(QObject* parent)
    : QObject(parent),
      types_(std::make_unique<ListModel<StoreTypeChip>>(
          [](const StoreTypeChip& c) { return QString::number(c.position); },
          std::vector<ListModel<StoreTypeChip>::Role>{
              {"name", [](const StoreTypeChip& c) { return QVariant(c.name); }}}))
{
  // The fallback message is translated when the view is built, so a new locale needs a rebuild.
  connect(&I18n::instance(), &I18n::localeChanged, this, &StoreInfoPanel::follow);
}

StoreInfoPanel::~StoreInfoPanel() = default;

void StoreInfoPanel::setTill(SettingsPagePorts* till)
{
  if (till_ == till) return;
  // Otherwise the earlier till's holder would go on triggering follow().
  disconnect(follows_);
  till_ = till;
  if (till_) follows_ = connect(&till_->settings(), &CubitBase::stateChanged, this, &StoreInfoPanel::follow);
  emit tillChanged();
  follow();
}

void StoreInfoPanel::follow()
{
  view_ = till_ ? StoreInfoView::of(till_->settings().state()) : StoreInfoView();
  std::vector<StoreTypeChip> chips;
  // The position is the row's key, so two types of the same name stay separate rows.
  for (int i = 0; i < view_.types.size(); ++i) chips.push_back({view_.types[i], i});
  types_->replace(std::move(chips));
  emit changed();
}

void StoreInfoPanel::refresh()
{
  if (!till_ || refreshing_) return;
  fetch();
}

void StoreInfoPanel::retry() { refresh(); }

QCoro::Task<void> StoreInfoPanel::fetch()
{
  // The panel can be destroyed during the await; no member may be touched after it until `self` is
  // checked.
  const QPointer<StoreInfoPanel> self(this);
  const QPointer<SettingCubit> settings(&till_->settings());
  refreshing_ = true;
  emit changed();
  try {
    co_await settings->getMyStoreData();
  } catch (...) {
    // Caught here so that refreshing_ is cleared after a failure too; left true, it would block
    // later refreshes.
    reportCaught(u"refreshing the store profile");
  }
  if (!self) co_return;
  refreshing_ = false;
  emit changed();
}

}  // namespace vel

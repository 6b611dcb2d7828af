#include "features/stop_list/presentation/stock_screen_model.h"

#include <QtCore/QPointer>

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/vertical/vertical_gate.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stop_list/data/stop_list_remote.h"

namespace vel {

namespace {

QCoro::Task<void> refreshStockScreen(QPointer<StockScreenModel> model) {
  co_await model->cubit()->refresh();
  if (model) emit model->refreshed();
}

}  // namespace

StockScreenModel::StockScreenModel(QObject* parent)
    : QObject(parent),
      cubit_(new StockScreenCubit(std::make_shared<HttpStopListRemote>(), &OpScope::signedIn, this)),
      rows_(new StockRowsModel(cubit_, this)),
      categories_(new StockCategoriesModel(cubit_, this)),
      allowed_(StockScreenCubit::accessAllowed()) {
  connect(cubit_, &CubitBase::stateChanged, this, &StockScreenModel::changed);
  connect(&I18n::instance(), &I18n::revisionChanged, this, &StockScreenModel::changed);
  connect(cubit_, &StockScreenCubit::changeRefused, this,
          [this](const QString& text) { AppNotice::error(noticeContext_, text); });
  connect(cubit_, &StockScreenCubit::routeSaved, this,
          [this] { AppNotice::success(noticeContext_, translate(QStringLiteral("kitchenRoute.saved"))); });
  connect(cubit_, &StockScreenCubit::queuedChangeDropped, this,
          [this](const QString& text) { AppNotice::warning(noticeContext_, text); });
}

StockScreenModel::~StockScreenModel() = default;

void StockScreenModel::setNet(NetStatus* net) {
  if (net == net_) return;
  disconnect(netSub_);
  net_ = net;
  // Whatever the new state of the link, the queue gets a chance.
  if (net_) netSub_ = connect(net_, &NetStatus::onlineChanged, cubit_, [this] { cubit_->onConnectivityChanged(); });
  emit netChanged();
}

void StockScreenModel::setCapabilities(StoreCapabilities* caps) {
  if (caps == caps_) return;
  caps_ = caps;
  emit changed();
}

QString StockScreenModel::errorText() const {
  const auto& e = cubit_->state().loadError;
  return e ? AppNotice::messageForText(translate(*e)) : QString();
}

bool StockScreenModel::showRoutes() const { return VerticalGate::showKitchenSend(caps_); }

void StockScreenModel::open() { cubit_->open(); }

void StockScreenModel::selectCategory(const QString& id) {
  cubit_->selectCategory(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
}

void StockScreenModel::retry() { cubit_->loadProducts(); }

void StockScreenModel::refresh() { refreshStockScreen(this); }

void StockScreenModel::chooseState(const QString& kind, const QString& id, const QString& word) {
  const auto chosen = itemStateFromWire(word);
  if (!chosen) return;
  for (const StockListEntry& e : rows_->entries())
    if (e.kind == kind && e.id == id && e.stateWord == word) return;
  cubit_->changeState(kind, id, *chosen);
}

}  // namespace vel

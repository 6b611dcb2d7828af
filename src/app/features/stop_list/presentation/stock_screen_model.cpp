/*
 * Joins the QML view to the screen's cubit: what the view reads comes from the cubit's state, and
 * what the user does is passed on to the cubit. Every change of that state is relayed as the one
 * changed() signal, on which the view reads its texts and flags again. The cubit exists only while
 * a preference store is set and is made anew for another store, whereas the remote and the two
 * list models live as long as the screen. The sheets for barcodes and labels run as free
 * coroutines that hold weak pointers, because the screen can close while a sheet is still open.
 */
#include "features/stop_list/presentation/stock_screen_model.h"

#include <QtCore/QPointer>

#include <QCoroTask>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/network/http_types.h"
#include "core/observability/report_caught.h"
#include "core/vertical/vertical_gate.h"
#include "core/widgets/notices/app_notice.h"
#include "features/barcodes/label_strings.h"
#include "features/labels/label_job.h"
#include "features/stop_list/data/stop_list_remote.h"

namespace vel {

namespace {

QCoro::Task<void> refreshStockScreen(QPointer<StockScreenModel> model) {
  // The model is alive at this first step, since refresh() passes itself in. It can go during the
  // wait, so it is tested again before the signal. Without a cubit the signal still comes, so a
  // view waiting for it is not left hanging.
  if (StockScreenCubit* cubit = model->cubit()) co_await cubit->refresh();
  if (model) emit model->refreshed();
}

}  // namespace

// Made before the view sets the helper, and kept by the state holder's
// requests under way: it follows the helper on its own, not the model.
class StockScreenModel::HelperRemote final : public StopListRemote {
 public:
  void setHttp(HttpHelper* http) {
    // Both are set together: the weak pointer tells whether the helper still lives, which the
    // remote, made on a plain reference to it, cannot tell.
    http_ = http;
    remote_ = http ? std::make_shared<HttpStopListRemote>(*http) : nullptr;
  }

  QCoro::Task<HttpResult> productPage(int page, QString search, std::optional<QString> categoryId) override {
    // The local copy keeps the remote alive until the reply is in, even if setHttp() swaps remote_
    // during the wait. The calls below do the same.
    const std::shared_ptr<StopListRemote> remote = live();
    if (!remote) co_return HttpHelper::unsent();
    co_return co_await remote->productPage(page, std::move(search), std::move(categoryId));
  }
  QCoro::Task<HttpResult> stopList() override {
    const std::shared_ptr<StopListRemote> remote = live();
    if (!remote) co_return HttpHelper::unsent();
    co_return co_await remote->stopList();
  }
  QCoro::Task<HttpResult> categories() override {
    const std::shared_ptr<StopListRemote> remote = live();
    if (!remote) co_return HttpHelper::unsent();
    co_return co_await remote->categories();
  }
  QCoro::Task<HttpResult> sendState(QString kind, QString id, QString stateWord) override {
    const std::shared_ptr<StopListRemote> remote = live();
    if (!remote) co_return HttpHelper::unsent();
    co_return co_await remote->sendState(std::move(kind), std::move(id), std::move(stateWord));
  }
  QCoro::Task<HttpResult> setStopped(QString productId, bool stop) override {
    const std::shared_ptr<StopListRemote> remote = live();
    if (!remote) co_return HttpHelper::unsent();
    co_return co_await remote->setStopped(std::move(productId), stop);
  }
  QCoro::Task<HttpResult> setKitchenRoute(QString productId, QString route) override {
    const std::shared_ptr<StopListRemote> remote = live();
    if (!remote) co_return HttpHelper::unsent();
    co_return co_await remote->setKitchenRoute(std::move(productId), std::move(route));
  }

 private:
  // The calls on the helper, while it is there.
  std::shared_ptr<StopListRemote> live() const { return http_ ? remote_ : nullptr; }

  QPointer<HttpHelper> http_;
  std::shared_ptr<HttpStopListRemote> remote_;
};

StockScreenModel::StockScreenModel(QObject* parent)
    : QObject(parent),
      remote_(std::make_shared<HelperRemote>()),
      rows_(new StockRowsModel(nullptr, this)),
      categories_(new StockCategoriesModel(nullptr, this)) {
  // The texts are translated when read, so a change of language only has to make the view read
  // them again.
  connect(&I18n::instance(), &I18n::revisionChanged, this, &StockScreenModel::changed);
}

StockScreenModel::~StockScreenModel() = default;

const StockScreenState& StockScreenModel::state() const {
  // A default state has loading set, so a screen without a cubit reports loading, no rows and no
  // error.
  static const StockScreenState none;
  return cubit_ ? cubit_->state() : none;
}

void StockScreenModel::remakeCubit() {
  // The old cubit goes first, because its destructor keeps the unfiltered list that the next cubit
  // can show at once. Its signal connections go with it.
  delete cubit_;
  cubit_ = nullptr;
  if (prefs_) {
    // The scope is worked out at each call, so it names whoever is signed in then. The lambda
    // holds the store by reference, which is why the store must outlive the cubit.
    cubit_ = new StockScreenCubit(*prefs_, remote_, [&prefs = *prefs_] { return OpScope::signedIn(prefs); }, this);
    connect(cubit_, &CubitBase::stateChanged, this, &StockScreenModel::changed);
    connect(cubit_, &StockScreenCubit::changeRefused, this,
            [this](const QString& text) { AppNotice::error(noticeContext_, text); });
    connect(cubit_, &StockScreenCubit::routeSaved, this,
            [this] { AppNotice::success(noticeContext_, translate(QStringLiteral("kitchenRoute.saved"))); });
    connect(cubit_, &StockScreenCubit::queuedChangeDropped, this,
            [this](const QString& text) { AppNotice::warning(noticeContext_, text); });
  }
  rows_->setCubit(cubit_);
  categories_->setCubit(cubit_);
  // The right is read only here; a right written later to the same store does not change
  // allowed().
  allowed_ = prefs_ && StockScreenCubit::accessAllowed(*prefs_);
}

void StockScreenModel::setPrefs(CacheHelper* prefs) {
  if (prefs == prefs_) return;
  prefs_ = prefs;
  remakeCubit();
  emit prefsChanged();
  emit changed();
}

void StockScreenModel::setNet(NetStatus* net) {
  if (net == net_) return;
  // Without this the former monitor would go on waking the queue beside the new one. The lambda
  // below looks up cubit_ when the signal comes, so it also serves a cubit made later.
  disconnect(netSub_);
  net_ = net;
  // Whatever the new state of the link, the queue gets a chance.
  if (net_) netSub_ = connect(net_, &NetStatus::onlineChanged, this, [this] {
    if (cubit_) cubit_->onConnectivityChanged();
  });
  emit netChanged();
}

void StockScreenModel::setHttp(HttpHelper* http) {
  if (http == http_) return;
  http_ = http;
  // The cubit shares this remote, so a new helper takes effect without a new cubit, and the rows,
  // the search and the picks stay.
  remote_->setHttp(http);
  emit httpChanged();
}

void StockScreenModel::setCapabilities(StoreCapabilities* caps) {
  if (caps == caps_) return;
  caps_ = caps;
  emit changed();
}

QString StockScreenModel::errorText() const {
  // The state holds a key, not a text, so the message follows the language at the time of reading.
  const auto& e = state().loadError;
  return e ? AppNotice::messageForText(translate(*e)) : QString();
}

// Without a store, as for nobody signed in: the kitchen module is on.
bool StockScreenModel::showRoutes() const {
  return prefs_ ? VerticalGate::showKitchenSend(*prefs_, caps_) : (!caps_ || caps_->kdsEnabled());
}

void StockScreenModel::open() {
  // A QCoro task starts at once and runs on when its handle is dropped, so the actions here need
  // not wait for it.
  if (cubit_) cubit_->open();
}

void StockScreenModel::setSearch(const QString& text) {
  if (cubit_) cubit_->setSearchText(text);
}

void StockScreenModel::selectCategory(const QString& id) {
  if (cubit_) cubit_->selectCategory(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
}

void StockScreenModel::retry() {
  // Loads the products only; neither the queue nor the categories are asked for again.
  if (cubit_) cubit_->loadProducts();
}

void StockScreenModel::toggleRow(const QString& productId) {
  if (cubit_) cubit_->toggleExpanded(productId);
}

void StockScreenModel::chooseRoute(const QString& productId, const QString& route) {
  if (cubit_) cubit_->changeRoute(productId, route);
}

QString StockScreenModel::barcodeWord() const { return LabelStrings::t(QStringLiteral("barcode")); }

void StockScreenModel::setBarcodes(ProductBarcodeEditor* barcodes) {
  if (barcodes_ == barcodes) return;
  barcodes_ = barcodes;
  emit changed();
}

namespace {

QCoro::Task<void> stockEditBarcode(QPointer<StockScreenModel> model, QPointer<ProductBarcodeEditor> editor,
                                   QPointer<QQuickItem> context, QString productId, QString name, QString barcode) {
  std::optional<QString> saved;
  try {
    // The id is copied, not moved, because it is needed again once the sheet has closed. An
    // exception leaves `saved` empty, so the row stays as it was.
    saved = co_await editor->edit(context, productId, std::move(name), std::move(barcode));
  } catch (...) {
    reportCaught(u"the stock screen's barcode sheet");
  }
  if (saved && model && model->cubit()) model->cubit()->setBarcodeLocally(productId, *saved);
}

}  // namespace

void StockScreenModel::editBarcode(const QString& productId) {
  if (!showBarcodes() || !noticeContext_) return;
  for (const StockRow& r : state().rows) {
    if (r.id != productId) continue;
    // The texts are copied into the coroutine and so outlast the row, which a reload may replace
    // while the sheet is open. A product without a barcode passes an empty text.
    stockEditBarcode(this, barcodes_, noticeContext_, r.id, r.displayName(isArabicUi()),
                     r.barcode.value_or(QString()).trimmed());
    return;
  }
}

void StockScreenModel::refresh() { refreshStockScreen(this); }

void StockScreenModel::chooseState(const QString& kind, const QString& id, const QString& word) {
  const auto chosen = itemStateFromWire(word);
  if (!chosen || !cubit_) return;
  // Picking the state an entry already shows sends nothing. An id that is not among the entries
  // has no match here and is passed on to the cubit.
  for (const StockListEntry& e : rows_->entries())
    if (e.kind == kind && e.id == id && e.stateWord == word) return;
  cubit_->changeState(kind, id, *chosen);
}

void StockScreenModel::setLabels(LabelSheetOpener* labels) {
  if (labels_ == labels) return;
  labels_ = labels;
  emit changed();
}

QString StockScreenModel::pickButtonLabel() const {
  return LabelStrings::t(picking() ? QStringLiteral("cancel") : QStringLiteral("printSticker"));
}

QString StockScreenModel::labelBarTitle() const {
  if (pickedCount() == 0) return LabelStrings::t(QStringLiteral("selectToPrint"));
  // With three picks this gives "3 " followed by the translated word.
  return QString::number(pickedCount()) + QLatin1Char(' ') + LabelStrings::t(QStringLiteral("selected"));
}

bool StockScreenModel::allVisiblePicked() const {
  const std::vector<StockRow> visible = state().visibleRows();
  // The test for an empty list is needed because all_of is true for no rows at all. With A and B
  // visible, picks of A, B and C give true, and picks of A and C give false.
  return !visible.empty() &&
         std::all_of(visible.begin(), visible.end(), [&](const StockRow& r) { return state().picked.contains(r.id); });
}

QString StockScreenModel::printStickerLabel() const { return LabelStrings::t(QStringLiteral("printSticker")); }

void StockScreenModel::togglePicking() {
  if (cubit_) cubit_->togglePicking();
}

void StockScreenModel::togglePick(const QString& productId) {
  if (cubit_) cubit_->togglePick(productId);
}

void StockScreenModel::pickAll() {
  if (cubit_) cubit_->pickAllVisible();
}

// One label row of a stock row: its names, price, code, stock and choices.
LabelItem stockLabelItem(const StockRow& row) {
  LabelItem item;
  item.productId = row.id;
  item.baseNameAr = row.nameAr;
  item.baseNameEn = row.nameEn;
  item.basePrice = row.price;
  item.sku = row.productCode;
  // A count below zero prints as zero: -3 becomes 0. An unknown count stays unknown and is not
  // turned into 0.
  item.stock = row.labelStock ? std::optional<int>(std::max(0, *row.labelStock)) : std::nullopt;
  item.barcode = row.barcode;
  item.copies = 1;
  item.choices = row.labelChoices;
  return item;
}

namespace {

QCoro::Task<void> stockPrintPicked(QPointer<StockScreenModel> model, QPointer<LabelSheetOpener> opener,
                                   QPointer<QQuickItem> context, std::vector<std::shared_ptr<LabelItem>> items) {
  bool printed = false;
  try {
    // The items are shared with the sheet, not copied, so a barcode set on one of them there can
    // be read below.
    printed = co_await opener->open(context, items);
  } catch (...) {
    reportCaught(u"the stock screen's label sheet");
  }
  if (!model || !model->cubit()) co_return;
  // Barcodes are carried back to the rows whether or not anything was printed.
  for (const auto& item : items)
    if (item->barcode && !item->barcode->trimmed().isEmpty())
      model->cubit()->setBarcodeLocally(item->productId, item->barcode->trimmed());
  // togglePicking() flips the mode, so it is called only while the mode is on; if the user had
  // left it during printing, the call would switch it on again. After a sheet closed without
  // printing, the picks stay.
  if (printed && model->picking()) model->togglePicking();
}

}  // namespace

void StockScreenModel::printPicked() {
  if (!labels_ || !noticeContext_ || !cubit_) return;
  std::vector<std::shared_ptr<LabelItem>> items;
  // Goes through all loaded rows, not just the visible ones. A picked id with no row among them
  // gets no label, and if none is left the sheet does not open.
  for (const StockRow& r : state().rows)
    if (state().picked.contains(r.id)) items.push_back(std::make_shared<LabelItem>(stockLabelItem(r)));
  if (items.empty()) return;
  stockPrintPicked(this, labels_, noticeContext_, std::move(items));
}

}  // namespace vel

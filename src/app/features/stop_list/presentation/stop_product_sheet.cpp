/*
 * Shows a sheet of actions for one product, waits for the user's choice and carries it out. The
 * tiles are worked out from the product and the user's gates, and each carries an answer word that
 * carryOut() later compares, so the words must match in both places. The model takes one answer at
 * most, a choice or a dismissal, and its finished() signal wakes the coroutine in show(). The
 * result is true only for "customize", which is left to the caller; a stop or a resume is written
 * into the shared product record.
 */
#include "features/stop_list/presentation/stop_product_sheet.h"
#include "core/helpers/cache_helper.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

#include <QCoroSignal>
#include <QCoroTask>

#include "core/async/async_notifier.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/vertical/vertical_gate.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stop_list/data/stock_records.h"
#include "features/stop_list/data/stop_list_repository.h"

namespace vel {

namespace {

// Gives the first value that has more than spaces in it, trimmed, or an empty text. For an Arabic
// title with a nameAr of spaces and the name " Tea ", the result is "Tea".
QString firstNonBlank(std::initializer_list<const OptionalText*> values) {
  for (const auto* v : values)
    if (*v && !(*v)->trimmed().isEmpty()) return (*v)->trimmed();
  return {};
}

}  // namespace

bool isManuallyStopped(const Products& product) {
  const ProductStock& stock = product.stock.get();
  // A hard stop status decides first, whatever isAvailable says. After that, only an explicit
  // false counts, so a product with no isAvailable is not stopped. False together with
  // "out_of_stock" means the stock ran out, not that someone stopped it, and the sheet then offers
  // "Stop selling".
  if (isHardStopStatus(stock.stockStatus)) return true;
  if (product.isAvailable == false) return stock.availabilityStatus != QStringLiteral("out_of_stock");
  return false;
}

StopSheetGates StopSheetGates::current(const CacheHelper& prefs, bool customise) {
  StopSheetGates g;
  g.customise = customise;
  g.pharmacy = VerticalGate::isPharmacy(prefs);
  // With no cached user the right is not looked up and keeps the default of the struct.
  if (auto cached = CachingData::getCachedUserData(prefs); cached && cached->user)
    g.canEditProducts = cached->user->holds(QStringLiteral("product_edit"));
  return g;
}

QString stopSheetTitle(const Products& p, bool arabic) {
  return arabic ? firstNonBlank({&p.nameAr, &p.name, &p.nameEn}) : firstNonBlank({&p.nameEn, &p.name, &p.nameAr});
}

// The order here is the order on the sheet. There are two to four tiles: stop and sticker always,
// customise on request, and either the barcode tile or the link tile, never both, since they need
// opposite values of the pharmacy gate.
std::vector<StopSheetTile> stopSheetTiles(const Products& product, bool stopped, const StopSheetGates& gates) {
  std::vector<StopSheetTile> out;
  if (gates.customise)
    out.push_back({QStringLiteral("product-customize"), QStringLiteral("customize"), translate(QStringLiteral("Customize")),
                   std::nullopt, QStringLiteral("edit_note"), QString(), true});
  out.push_back({QStringLiteral("stop-toggle"), QStringLiteral("stop"),
                 translate(stopped ? QStringLiteral("Make available") : QStringLiteral("Stop selling")), std::nullopt,
                 stopped ? QStringLiteral("play") : QStringLiteral("cancel"),
                 stopped ? QStringLiteral("#00CC66") : QStringLiteral("#FF6666"), true});
  out.push_back({QStringLiteral("print-barcode-label"), QStringLiteral("sticker"), translate(QStringLiteral("printSticker")),
                 std::nullopt, QStringLiteral("store"), QString(), true});
  if (!gates.pharmacy && gates.canEditProducts) {
    std::optional<QString> detail;
    if (product.barcode && !product.barcode->trimmed().isEmpty())
      detail = QString(QChar(0x200E)) + product.barcode->trimmed();
    out.push_back({QStringLiteral("product-barcode"), QStringLiteral("barcode"), translate(QStringLiteral("barcode")),
                   detail, QStringLiteral("search"), QString(), true});
  }
  if (gates.pharmacy)
    out.push_back({QStringLiteral("link-barcode"), QStringLiteral("link"), translate(QStringLiteral("Link barcode")),
                   std::nullopt, QStringLiteral("search"), QString(), true});
  return out;
}

// The quoted names are the roles the QML view reads, and three differ from their fields: tileKey
// is key, tint is color and usable is enabled. A missing detail reaches the view as an empty text.
StopProductSheetModel::StopProductSheetModel(QString title, std::vector<StopSheetTile> tiles, QObject* parent)
    : ListModel<StopSheetTile>([](const StopSheetTile& t) { return t.answer; },
                               {{"tileKey", [](const StopSheetTile& t) { return QVariant(t.key); }},
                                {"answer", [](const StopSheetTile& t) { return QVariant(t.answer); }},
                                {"label", [](const StopSheetTile& t) { return QVariant(t.label); }},
                                {"detail", [](const StopSheetTile& t) { return QVariant(t.detail.value_or(QString())); }},
                                {"icon", [](const StopSheetTile& t) { return QVariant(t.icon); }},
                                {"tint", [](const StopSheetTile& t) { return QVariant(t.color); }},
                                {"usable", [](const StopSheetTile& t) { return QVariant(t.enabled); }}},
                               parent),
      title_(std::move(title)) {
  replace(std::move(tiles));
}

// An unknown answer or one of a disabled tile is ignored and the sheet stays open.
void StopProductSheetModel::choose(const QString& answer) {
  if (answered_) return;
  for (const StopSheetTile& t : rows())
    if (t.answer == answer && t.enabled) {
      // Set before the signal, so a dismissal that arrives while the sheet closes finds the answer
      // already given. Nothing of the model is touched after the signal, as the coroutine that
      // owns it may go on from there.
      answered_ = true;
      answer_ = answer;
      emit finished();
      return;
    }
}

// Ends the wait with no answer, on which carryOut() does nothing and returns false.
void StopProductSheetModel::dismiss() {
  if (answered_) return;
  answered_ = true;
  emit finished();
}

StopProductSheet::StopProductSheet(CacheHelper& prefs, std::shared_ptr<StopListRemote> remote,
                                   std::shared_ptr<ProductLabelActions> labels)
    : prefs_(prefs), remote_(std::move(remote)), labels_(std::move(labels)) {}

std::unique_ptr<StopProductSheetModel> StopProductSheet::modelFor(const Products& product, const StopSheetGates& gates) {
  return std::make_unique<StopProductSheetModel>(stopSheetTitle(product, isArabicUi()),
                                                 stopSheetTiles(product, isManuallyStopped(product), gates));
}

QCoro::Task<bool> StopProductSheet::show(QQuickItem* context, std::shared_ptr<Products> product, bool customise) {
  if (!context || !product) co_return false;
  QQmlEngine* engine = qmlEngine(context);
  QQuickWindow* window = context->window();
  if (!engine || !window) co_return false;
  QPointer<QQuickItem> ctx(context);
  // Read once: the toggle's wording and the request agree even if the
  // record changes while the sheet is open.
  const bool stopped = isManuallyStopped(*product);
  const StopSheetGates gates = StopSheetGates::current(prefs_, customise);
  auto model = modelFor(*product, gates);

  QQmlComponent component(engine);
  component.setData("import Velmora\nStopProductSheetView {}", QUrl());
  // Creation is split so that the parent and the model are set before completeCreate() finishes
  // the bindings; made in one step, the view would first run without a model. A component that
  // failed to load gives null here.
  QObject* view = component.beginCreate(engine->rootContext());
  if (!view) co_return false;
  // The window's content owns the view, so closing the window destroys the view as well.
  view->setParent(window->contentItem());
  view->setProperty("parent", QVariant::fromValue(window->contentItem()));
  view->setProperty("sheetModel", QVariant::fromValue(static_cast<QObject*>(model.get())));
  component.completeCreate();
  QPointer<QObject> guard(view);
  AsyncNotifier done;
  QObject::connect(model.get(), &StopProductSheetModel::finished, &done, &AsyncNotifier::fired);
  // If the view is destroyed without an answer, this counts as a dismissal; otherwise the wait
  // below would never end.
  QObject::connect(view, &QObject::destroyed, model.get(), &StopProductSheetModel::dismiss);
  QMetaObject::invokeMethod(view, "open");
  // An answer given already during "open" has fired its signal, and waiting for it now would hang,
  // hence the test.
  if (!model->answered()) co_await qCoro(&done, &AsyncNotifier::fired);
  if (guard) {
    QMetaObject::invokeMethod(guard, "close");
    guard->deleteLater();
  }
  co_return co_await carryOut(ctx, product, stopped, model->answer());
}

QCoro::Task<bool> StopProductSheet::carryOut(QPointer<QQuickItem> context, std::shared_ptr<Products> product,
                                             bool stopped, std::optional<QString> answer) {
  if (!answer || !context || !product) co_return false;
  if (*answer == QLatin1String("customize")) co_return true;
  if (*answer == QLatin1String("stop")) {
    if (!product->id) co_return false;
    // The local copy keeps the remote alive through the request, and after it no member of the
    // sheet is read.
    const std::shared_ptr<StopListRemote> remote = remote_;
    const HttpResult r = co_await remote->setStopped(*product->id, !stopped);
    if (!r.ok()) {
      if (context) AppNotice::error(context, AppNotice::messageForText(StopListRepository::refusalText(r)));
      co_return false;
    }
    // `stopped` is the state before the request. For a stopped product it is true: the request
    // sent stop = false, and the product now becomes available.
    product->isAvailable = stopped;
    if (stopped) {
      if (product->stock) {
        // isManuallyStopped() looks at this status first, so a hard stop left here would still
        // show the product as stopped.
        product->stock.edit().stockStatus.reset();
        product->stock.edit().resumeAt.reset();
      }
    } else {
      // For a product that is also "out_of_stock", isAvailable = false is not enough for
      // isManuallyStopped(); there the status has to tell.
      product->stock.edit().stockStatus = QStringLiteral("stopped");
    }
    // Both tests come before the lookup, because [] with a key throws on a reply that is, say, an
    // array. Without a message the change succeeds with no notice.
    const QString message = r.data().is_object() && r.data().contains("message")
                                ? stockJsonText(r.data()["message"])
                                : QString();
    if (context && !message.isEmpty()) AppNotice::success(context, message);
    // False here does not mean failure; the caller sees the change in the product it shares.
    co_return false;
  }
  // Kept locally for the same reason as the remote above. An answer that matches none of the three
  // words does nothing.
  const std::shared_ptr<ProductLabelActions> labels = labels_;
  if (*answer == QLatin1String("sticker")) co_await labels->printLabel(context, product);
  else if (*answer == QLatin1String("barcode")) co_await labels->editBarcode(context, product);
  else if (*answer == QLatin1String("link")) co_await labels->linkBarcode(context, product);
  co_return false;
}

}  // namespace vel

#pragma once
// The availability screen's face for QML: its state holder, its two lists,
// the texts of its bars and the user's actions. Notices go to the nearest
// notice host of the screen.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/session/store_capabilities.h"
#include "features/barcodes/presentation/product_barcode_editor.h"
#include "features/labels/presentation/label_sheet_opener.h"
#include "features/stop_list/presentation/stock_list_models.h"
#include "features/stop_list/presentation/stock_screen_cubit.h"

namespace vel {

struct LabelItem;

// One label row of a stock row: its names, price, code, stock and the
// variants and packs it offers; one copy.
LabelItem stockLabelItem(const StockRow& row);

class StockScreenModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool allowed READ allowed NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool replaying READ replaying NOTIFY changed)
  Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(bool offlineNote READ offlineNote NOTIFY changed)
  Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
  Q_PROPERTY(QObject* rows READ rows CONSTANT)
  // The kitchen route chips show while the store sends to a kitchen display.
  Q_PROPERTY(bool showRoutes READ showRoutes NOTIFY changed)
  Q_PROPERTY(QObject* categories READ categories CONSTANT)
  Q_PROPERTY(QQuickItem* noticeContext MEMBER noticeContext_)
  // The till's reachability monitor: whatever the new state of the link,
  // the queue of availability changes gets a chance.
  Q_PROPERTY(vel::NetStatus* net READ net WRITE setNet NOTIFY netChanged)
  // The store capabilities whose "kds" switch the route chips follow
  // (none: on, as they start).
  Q_PROPERTY(vel::StoreCapabilities* capabilities READ capabilities WRITE setCapabilities NOTIFY changed)
  // The till's helper to the back end. Without one (or once it is gone)
  // nothing is sent: every read and change fails as one made offline.
  Q_PROPERTY(vel::HttpHelper* http READ http WRITE setHttp NOTIFY httpChanged)
  // The till's preference store (the view gives Prefs), which outlives the
  // screen: the rights, the token and the queue of changes are read from
  // it. The state holder is made on the store handed in; without one there
  // is none, and the screen reads nothing, loads nothing and writes nothing.
  Q_PROPERTY(vel::CacheHelper* prefs READ prefs WRITE setPrefs NOTIFY prefsChanged)
  // The till's product barcode sheet (the view gives ProductBarcodes);
  // without one, or for a user who may not edit products, no row shows its
  // barcode button.
  Q_PROPERTY(vel::ProductBarcodeEditor* barcodes READ barcodes WRITE setBarcodes NOTIFY changed)
  Q_PROPERTY(bool showBarcodes READ showBarcodes NOTIFY changed)
  Q_PROPERTY(QString barcodeWord READ barcodeWord NOTIFY changed)
  // The till's label print sheet (the view gives LabelSheets); without one
  // the label bar's print button does nothing.
  Q_PROPERTY(vel::LabelSheetOpener* labels READ labels WRITE setLabels NOTIFY changed)
  // Label-pick mode and its bar.
  Q_PROPERTY(bool picking READ picking NOTIFY changed)
  Q_PROPERTY(int pickedCount READ pickedCount NOTIFY changed)
  Q_PROPERTY(QString pickButtonLabel READ pickButtonLabel NOTIFY changed)
  Q_PROPERTY(QString labelBarTitle READ labelBarTitle NOTIFY changed)
  Q_PROPERTY(int visibleCount READ visibleCount NOTIFY changed)
  Q_PROPERTY(bool allVisiblePicked READ allVisiblePicked NOTIFY changed)
  Q_PROPERTY(QString printStickerLabel READ printStickerLabel NOTIFY changed)

 public:
  explicit StockScreenModel(QObject* parent = nullptr);
  ~StockScreenModel() override;

  bool allowed() const { return allowed_; }
  bool loading() const { return state().loading; }
  bool replaying() const { return state().replaying; }
  bool hasError() const { return state().loadError.has_value(); }
  QString errorText() const;
  bool offlineNote() const { return state().offlineNote; }
  QString searchText() const { return state().search; }
  QObject* rows() const { return rows_; }
  bool showRoutes() const;
  QObject* categories() const { return categories_; }
  StockScreenCubit* cubit() const { return cubit_; }
  NetStatus* net() const { return net_; }
  void setNet(NetStatus* net);
  StoreCapabilities* capabilities() const { return caps_; }
  void setCapabilities(StoreCapabilities* caps);
  HttpHelper* http() const { return http_; }
  void setHttp(HttpHelper* http);
  CacheHelper* prefs() const { return prefs_; }
  void setPrefs(CacheHelper* prefs);
  ProductBarcodeEditor* barcodes() const { return barcodes_; }
  void setBarcodes(ProductBarcodeEditor* barcodes);
  bool showBarcodes() const { return barcodes_ && barcodes_->canEdit(); }
  // The barcode button's tooltip for a product without one.
  QString barcodeWord() const;
  LabelSheetOpener* labels() const { return labels_; }
  void setLabels(LabelSheetOpener* labels);
  bool picking() const { return state().picking; }
  int pickedCount() const { return int(state().picked.size()); }
  QString pickButtonLabel() const;
  QString labelBarTitle() const;
  int visibleCount() const { return int(state().visibleRows().size()); }
  bool allVisiblePicked() const;
  QString printStickerLabel() const;

  Q_INVOKABLE void open();
  Q_INVOKABLE void setSearch(const QString& text);
  // An empty id is "All".
  Q_INVOKABLE void selectCategory(const QString& id);
  Q_INVOKABLE void retry();
  // Pull to refresh; refreshed() when the replay and the reload are done.
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void toggleRow(const QString& productId);
  // "product" or "option", the id and the chosen state's wire word; the
  // current state does nothing.
  Q_INVOKABLE void chooseState(const QString& kind, const QString& id, const QString& word);
  Q_INVOKABLE void chooseRoute(const QString& productId, const QString& route);
  // Opens the product's barcode sheet; a barcode saved there shows on the row.
  Q_INVOKABLE void editBarcode(const QString& productId);
  // Label-pick mode: on or off (always emptied), a row's pick, all visible
  // rows, and printing the picked products through the label sheet.
  Q_INVOKABLE void togglePicking();
  Q_INVOKABLE void togglePick(const QString& productId);
  Q_INVOKABLE void pickAll();
  Q_INVOKABLE void printPicked();

 signals:
  void changed();
  void refreshed();
  void netChanged();
  void httpChanged();
  void prefsChanged();

 private:
  // The state holder's, or the state of a screen without one.
  const StockScreenState& state() const;
  // Replaces the state holder by one on the store now given (none without
  // a store).
  void remakeCubit();

  // The state holder's remote: the calls of the helper the view hands in.
  class HelperRemote;

  std::shared_ptr<HelperRemote> remote_;
  QPointer<HttpHelper> http_;
  QPointer<CacheHelper> prefs_;
  StockScreenCubit* cubit_ = nullptr;
  StockRowsModel* rows_ = nullptr;
  StockCategoriesModel* categories_ = nullptr;
  QQuickItem* noticeContext_ = nullptr;
  QPointer<NetStatus> net_;
  QPointer<StoreCapabilities> caps_;
  QPointer<ProductBarcodeEditor> barcodes_;
  QPointer<LabelSheetOpener> labels_;
  QMetaObject::Connection netSub_;
  bool allowed_ = false;
};

}  // namespace vel

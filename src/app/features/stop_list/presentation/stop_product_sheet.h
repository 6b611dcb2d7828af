#pragma once
// The action sheet of a menu tile's long press: customise, stop selling or
// make available again, print a label, edit or link a barcode. A stop or
// resume changes the menu's own product record in place, so the tile shows
// it at once. The stop toggle is always offered: the back end decides
// whether this user may stop the product, and its refusal is shown.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>
#include <optional>
#include <vector>

#include "core/catalog/product_model.h"
#include "core/state/list_model.h"
#include "features/stop_list/data/stop_list_remote.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

// Stopped or sold out by hand; an unavailable product counts too unless it
// is merely out of stock.
bool isManuallyStopped(const Products& product);

// The label and barcode work of the sheet's other tiles, done by the labels
// and pharmacy features; whoever opens the sheet passes it in.
class ProductLabelActions {
 public:
  virtual ~ProductLabelActions() = default;
  // Prints a label for the product; a barcode the print gave it is kept.
  virtual QCoro::Task<void> printLabel(QQuickItem* context, std::shared_ptr<Products> product) = 0;
  // Opens the barcode editor; a saved barcode is kept on the product.
  virtual QCoro::Task<void> editBarcode(QQuickItem* context, std::shared_ptr<Products> product) = 0;
  // The pharmacy's link-barcode dialog.
  virtual QCoro::Task<void> linkBarcode(QQuickItem* context, std::shared_ptr<Products> product) = 0;
};

struct StopSheetTile {
  QString key;     // automation key
  QString answer;  // "customize", "stop", "sticker", "barcode", "link"
  QString label;
  std::optional<QString> detail;
  QString icon;
  QString color;  // "#RRGGBB"; empty: the theme's primary
  bool enabled = true;
  bool operator==(const StopSheetTile&) const = default;
};

// What decides the tiles besides the product.
struct StopSheetGates {
  bool customise = false;
  bool pharmacy = false;         // the store's business vertical
  bool canEditProducts = false;  // holds "product_edit"
  // Read now from the signed-in user and the stored rights in `prefs`.
  static StopSheetGates current(const CacheHelper& prefs, bool customise);
};

std::vector<StopSheetTile> stopSheetTiles(const Products& product, bool manuallyStopped, const StopSheetGates& gates);
// The product's name in the UI language, as the sheet's title.
QString stopSheetTitle(const Products& product, bool arabic);

// What the sheet's QML shows: the title and the tiles; the view calls
// choose() with a tile's answer or dismiss().
class StopProductSheetModel : public ListModel<StopSheetTile> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the sheet's opener")
  Q_PROPERTY(QString title READ title CONSTANT)
 public:
  // The roles in their order (the first is Qt::UserRole + 1).
  enum Role { KeyRole = Qt::UserRole + 1, AnswerRole, LabelRole, DetailRole, IconRole, ColorRole, EnabledRole };
  StopProductSheetModel(QString title, std::vector<StopSheetTile> tiles, QObject* parent = nullptr);

  QString title() const { return title_; }
  const std::vector<StopSheetTile>& tiles() const { return rows(); }

  // A tile that is not shown, or disabled, gives nothing.
  Q_INVOKABLE void choose(const QString& answer);
  Q_INVOKABLE void dismiss();
  bool answered() const { return answered_; }
  std::optional<QString> answer() const { return answer_; }

 signals:
  void finished();

 private:
  QString title_;
  bool answered_ = false;
  std::optional<QString> answer_;
};

class StopProductSheet {
 public:
  // The rights are read from `prefs`, which outlives the sheet.
  StopProductSheet(CacheHelper& prefs, std::shared_ptr<StopListRemote> remote,
                   std::shared_ptr<ProductLabelActions> labels);

  // The menu's long press: opens the sheet over `context`'s window and
  // carries out the choice. Yes only for "Customize".
  QCoro::Task<bool> show(QQuickItem* context, std::shared_ptr<Products> product, bool customise);
  // The second half of show(): the chosen answer (none: dismissed) for a
  // product whose manual stop was read when the sheet opened.
  QCoro::Task<bool> carryOut(QPointer<QQuickItem> context, std::shared_ptr<Products> product, bool manuallyStopped,
                             std::optional<QString> answer);

  // The model of the sheet as it opens now.
  static std::unique_ptr<StopProductSheetModel> modelFor(const Products& product, const StopSheetGates& gates);

 private:
  CacheHelper& prefs_;
  std::shared_ptr<StopListRemote> remote_;
  std::shared_ptr<ProductLabelActions> labels_;
};

}  // namespace vel

#pragma once
// The goods-receipt labels sheet (QML: ReceiptLabelsSheet's model): the
// receipts of the last days, one receipt's lines with a label count each,
// a generated code for a line without one, and the print through the label
// print sheet. The till remembers for 14 days which receipts printed and
// asks before printing one again.
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/state/list_model.h"
#include "features/labels/receipt_labels.h"

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class ProductBarcodePorts;

// What the sheet asks of the till. The barcode ports give the online flag
// (and its changes), the product-edit right and code generation.
class ReceiptLabelsPorts {
 public:
  virtual ~ReceiptLabelsPorts() = default;
  virtual ProductBarcodePorts& barcodes() = 0;
  virtual CacheHelper& prefs() = 0;
  // Throws ReceiptLabelsLoadError.
  virtual QCoro::Task<std::vector<GoodsReceipt>> recent() = 0;
  // True only when the cashier said yes.
  virtual QCoro::Task<bool> confirm(QString title, QString message, QString confirmLabel, QString cancelLabel) = 0;
  // The label print sheet with the rows; true when it printed.
  virtual QCoro::Task<bool> printLabels(QPointer<QQuickItem> context, std::vector<std::shared_ptr<LabelItem>> rows) = 0;
  // The product barcode sheet for a pack or variant code.
  virtual QCoro::Task<void> barcodeSheet(QPointer<QQuickItem> context, QString productId, QString name) = 0;
};

// The stock screen's "Receiving labels" button opens the sheet through it.
class ReceiptLabelsOpener : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  Q_INVOKABLE void open(QQuickItem* context);
  virtual QCoro::Task<void> show(QPointer<QQuickItem> context) = 0;
};

struct ReceiptCardRow {
  QString id;
  QString title;
  QString subtitle;
  QString printedLine;  // empty unless printed before
  bool operator==(const ReceiptCardRow&) const = default;
};

struct ReceiptLineRow {
  QString key;
  bool linked = false;
  QString name;
  QString detail;
  bool noBarcode = false;
  bool generating = false;
  bool generateEnabled = false;
  int count = 0;
  QString fieldText;
  bool operator==(const ReceiptLineRow&) const = default;
};

class ReceiptLabelsSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened by the till")
  Q_PROPERTY(int revision READ revision NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(bool hasOpen READ hasOpen NOTIFY changed)
  Q_PROPERTY(bool showLoading READ showLoading NOTIFY changed)
  // Nothing loaded and a reason: its text, whether it is the offline one,
  // and the retry button.
  Q_PROPERTY(QString problemText READ problemText NOTIFY changed)
  Q_PROPERTY(bool problemOffline READ problemOffline NOTIFY changed)
  Q_PROPERTY(bool showRetry READ showRetry NOTIFY changed)
  Q_PROPERTY(bool retryEnabled READ retryEnabled NOTIFY changed)
  Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY changed)
  Q_PROPERTY(bool showList READ showList NOTIFY changed)
  Q_PROPERTY(bool offlineNote READ offlineNote NOTIFY changed)
  Q_PROPERTY(vel::RowListModel* receipts READ receipts CONSTANT)
  Q_PROPERTY(vel::RowListModel* lines READ lines CONSTANT)
  Q_PROPERTY(QString printedNote READ printedNote NOTIFY changed)
  Q_PROPERTY(bool noneLinked READ noneLinked NOTIFY changed)
  Q_PROPERTY(QString notice READ notice NOTIFY changed)
  Q_PROPERTY(int total READ total NOTIFY changed)
  Q_PROPERTY(bool cappedShown READ cappedShown NOTIFY changed)
  Q_PROPERTY(QString cappedText READ cappedText NOTIFY changed)
  Q_PROPERTY(QString printLabel READ printLabel NOTIFY changed)
  Q_PROPERTY(bool printEnabled READ printEnabled NOTIFY changed)

 public:
  static constexpr int kMaxCount = 500;

  explicit ReceiptLabelsSheetModel(ReceiptLabelsPorts& ports, QPointer<QQuickItem> context = {},
                                   QObject* parent = nullptr);
  ~ReceiptLabelsSheetModel() override;

  int revision() const { return revision_; }
  QString title() const;
  bool hasOpen() const { return open_.has_value(); }
  bool showLoading() const { return loading_ && !receipts_; }
  QString problemText() const;
  bool problemOffline() const;
  bool showRetry() const;
  bool retryEnabled() const;
  bool showEmpty() const { return receipts_ && receipts_->empty(); }
  bool showList() const { return receipts_ && !receipts_->empty(); }
  bool offlineNote() const { return receipts_ && !online(); }
  RowListModel* receipts() { return &receiptRows_; }
  RowListModel* lines() { return &lineRows_; }
  QString printedNote() const;
  bool noneLinked() const;
  QString notice() const { return notice_.value_or(QString()); }
  int total() const;
  bool cappedShown() const { return total() > kMaxCount; }
  QString cappedText() const;
  QString printLabel() const;
  bool printEnabled() const { return open_ && total() >= 1 && total() <= kMaxCount && !printing_; }

  const std::optional<std::vector<GoodsReceipt>>& receiptList() const { return receipts_; }
  const QMap<QString, QDateTime>& printed() const { return printed_; }
  int countOf(const ReceiptLabelLine& line) const;

  // Starts listening to the online flag and loads.
  Q_INVOKABLE void start();
  Q_INVOKABLE void load();
  Q_INVOKABLE void openReceipt(const QString& id);
  Q_INVOKABLE void back();
  Q_INVOKABLE void step(const QString& key, int delta);
  // What the cashier typed in the count field: it counts held to 0..500
  // while the field keeps the text.
  Q_INVOKABLE void typeCount(const QString& key, const QString& text);
  Q_INVOKABLE void generate(const QString& key);
  Q_INVOKABLE void print();
  // The sheet closed: nothing answers into it any more.
  Q_INVOKABLE void detach();

  // Done when the print (with its question) is over; tests wait on it.
  QCoro::Task<void> printTask();
  QCoro::Task<void> generateTask(QString key);

 signals:
  void changed();

 private:
  QCoro::Task<void> loadTask();
  bool online() const;
  const ReceiptLabelLine* lineOf(const QString& key) const;
  void setCount(const ReceiptLabelLine& line, int value, bool typed);
  void rebuild();

  ReceiptLabelsPorts& ports_;
  QPointer<QQuickItem> context_;
  std::optional<std::vector<GoodsReceipt>> receipts_;
  std::optional<QString> error_;
  bool loading_ = false;
  bool printing_ = false;
  bool attached_ = true;
  bool listening_ = false;
  QMap<QString, QDateTime> printed_;
  std::optional<GoodsReceipt> open_;
  QHash<QString, int> counts_;
  QHash<QString, QString> fieldTexts_;
  QSet<QString> generating_;
  std::optional<QString> notice_;
  int revision_ = 0;
  ListModel<ReceiptCardRow> receiptRows_;
  ListModel<ReceiptLineRow> lineRows_;
};

}  // namespace vel

#pragma once
// The label print sheet (QML: LabelPrintSheet's model), the one screen
// stickers are printed from: the label stock, what prints, how many of each
// row and for which variant or pack, a live preview of one sticker, the
// printer they go to, and the run through the label print service with its
// progress and outcome. The rows are the caller's: the sheet writes copies,
// the chosen choice and a barcode set from it into them, and the caller
// reads them back once the sheet is closed.
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/catalog/product_model.h"
#include "core/state/list_model.h"
#include "features/labels/label_job.h"
#include "features/labels/label_print_service.h"

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class ClockTimer;

// What the sheet asks of the till: the printers and the print run (the label
// print service), the big-job question, the product barcode sheet, and the
// facts of the cached sign-in it reads.
class LabelSheetPorts {
 public:
  virtual ~LabelSheetPorts() = default;
  virtual QCoro::Task<LabelTargets> targets() = 0;
  virtual QCoro::Task<LabelBatchResult> printBatch(LabelContent content, QString currencyCode, QString jobName,
                                                   std::vector<LabelItem> stickers,
                                                   std::function<void(int, int)> onProgress, QString storeName,
                                                   PrinterProfile profile, LabelTemplate t) = 0;
  // True only when the cashier said yes.
  virtual QCoro::Task<bool> confirm(QString title, QString message, QString confirmLabel, QString cancelLabel) = 0;
  // The product barcode sheet for the product; the barcode it saved, if any.
  virtual QCoro::Task<std::optional<QString>> setBarcode(QPointer<QQuickItem> context, QString productId,
                                                         QString name, QString barcode) = 0;
  virtual bool canEditProducts() = 0;
  virtual std::optional<QString> storeName(bool arabic) = 0;
  // The app-wide currency's code, read once as a sheet opens.
  virtual QString currencyCode() = 0;
  // The saved "label_print_prefs_v1" text, and its write.
  virtual std::optional<QString> savedPrefs() = 0;
  virtual void savePrefs(const QString& text) = 0;
};

// One label row for a catalog product: its names, price, code, SKU, stock
// and the variants and packs it offers; one copy.
LabelItem labelItemForProduct(const Products& product);

enum class LabelStatusTone { busy, ok, queued, error };

struct LabelChoiceChipRow {
  QString chipKey;  // "label-choice-base", "label-choice-variant:7"
  QString label;
  bool selected = false;
  bool operator==(const LabelChoiceChipRow&) const = default;
};

// One line of the per-row counts of a several-row sheet.
struct LabelSheetRowLine {
  QString lineKey;  // "label-row-<i>-<product>-<choice key>"
  int index = 0;
  QString name;
  bool hasChoices = false;
  QStringList choiceValues;  // "" the item itself, choice keys, "*all"
  QStringList choiceLabels;
  QString choiceValue;
  QString subLine;
  bool subLineWarns = false;  // no barcode
  int copies = 0;
  bool operator==(const LabelSheetRowLine&) const = default;
};

class LabelPrintSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened with its rows")
  // Counts the sheet's rebuilds: a binding reading t() reads it too, so it
  // follows the language.
  Q_PROPERTY(int revision READ revision NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool single READ single NOTIFY changed)
  Q_PROPERTY(bool showChoices READ showChoices NOTIFY changed)
  Q_PROPERTY(vel::RowListModel* choiceChips READ choiceChips CONSTANT)
  Q_PROPERTY(vel::RowListModel* rowLines READ rowLines CONSTANT)
  Q_PROPERTY(QString missingBarcode READ missingBarcode NOTIFY changed)
  Q_PROPERTY(bool setBarcodeShown READ setBarcodeShown NOTIFY changed)
  Q_PROPERTY(QString templateKey READ templateKey NOTIFY changed)
  Q_PROPERTY(bool gapNote READ gapNote NOTIFY changed)
  Q_PROPERTY(QVariantMap contentOn READ contentOn NOTIFY changed)
  Q_PROPERTY(bool barcodeChipEnabled READ barcodeChipEnabled NOTIFY changed)
  Q_PROPERTY(bool qrChipEnabled READ qrChipEnabled NOTIFY changed)
  Q_PROPERTY(bool qrSourceShown READ qrSourceShown NOTIFY changed)
  Q_PROPERTY(QString qrSource READ qrSource NOTIFY changed)
  Q_PROPERTY(int copies READ copies NOTIFY changed)
  Q_PROPERTY(QString stockChipLabel READ stockChipLabel NOTIFY changed)
  Q_PROPERTY(bool stockChipEnabled READ stockChipEnabled NOTIFY changed)
  Q_PROPERTY(bool stockChipSelected READ stockChipSelected NOTIFY changed)
  Q_PROPERTY(bool noStockShown READ noStockShown NOTIFY changed)
  Q_PROPERTY(bool cappedShown READ cappedShown NOTIFY changed)
  Q_PROPERTY(int total READ total NOTIFY changed)
  Q_PROPERTY(bool overCap READ overCap NOTIFY changed)
  Q_PROPERTY(QString previewUrl READ previewUrl NOTIFY changed)
  Q_PROPERTY(int previewBoxWidth READ previewBoxWidth NOTIFY changed)
  // The printer block: "loading", "label" (the label printer's line) or
  // "other" (the lines below).
  Q_PROPERTY(QString printerBlock READ printerBlock NOTIFY changed)
  Q_PROPERTY(QString labelPrinterLine READ labelPrinterLine NOTIFY changed)
  Q_PROPERTY(QString needsUpdateLine READ needsUpdateLine NOTIFY changed)
  Q_PROPERTY(bool noLabelPrinterShown READ noLabelPrinterShown NOTIFY changed)
  Q_PROPERTY(bool noPrinterShown READ noPrinterShown NOTIFY changed)
  Q_PROPERTY(QString receiptLine READ receiptLine NOTIFY changed)
  Q_PROPERTY(QString useReceiptLabel READ useReceiptLabel NOTIFY changed)
  Q_PROPERTY(QString status READ status NOTIFY changed)
  // "busy", "ok", "queued", "error".
  Q_PROPERTY(QString tone READ tone NOTIFY changed)
  Q_PROPERTY(int uncertainCount READ uncertainCount NOTIFY changed)
  Q_PROPERTY(QString printLabel READ printLabel NOTIFY changed)
  Q_PROPERTY(bool printEnabled READ printEnabled NOTIFY changed)
  Q_PROPERTY(bool hasTarget READ hasTarget NOTIFY changed)
  Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
  Q_PROPERTY(QString uncertainNote READ uncertainNote NOTIFY changed)
  Q_PROPERTY(QString reprintText READ reprintText NOTIFY changed)

 public:
  static constexpr int kPreviewDebounceMs = 180;
  static constexpr int kConfirmAbove = 100;
  static constexpr int kProgressAbove = 20;

  // `ports` outlives the model. `rows` stay the caller's.
  LabelPrintSheetModel(LabelSheetPorts& ports, std::vector<std::shared_ptr<LabelItem>> rows, QString currencyCode,
                       QObject* parent = nullptr);
  ~LabelPrintSheetModel() override;

  // Reads the saved choices and asks for the printers (not awaited).
  void open();
  // The sheet went away: nothing after a wait touches it any more.
  Q_INVOKABLE void detach();
  bool printedOnce() const { return printedOnce_; }

  Q_INVOKABLE QString t(const QString& key) const;

  // The options.
  Q_INVOKABLE void setTemplate(const QString& key);
  Q_INVOKABLE void toggleContent(const QString& name);
  Q_INVOKABLE void setQrSource(const QString& source);
  Q_INVOKABLE void useReceipt();
  // Counts and choices.
  Q_INVOKABLE void setStepper(int value);
  Q_INVOKABLE void countsFromStock();
  Q_INVOKABLE void pickChoice(const QString& key);  // the single row; "" the item itself
  Q_INVOKABLE void pickRowChoice(int index, const QString& value);  // "*all" splits the row
  Q_INVOKABLE void setRowCopies(int index, int value);
  // The count field's rule: the text a field holding `text` shows for
  // `value` (kept while it already reads that number).
  Q_INVOKABLE static QString countFieldText(const QString& text, int value);
  // A typed count: 0 for empty or unreadable, held to 0..500.
  Q_INVOKABLE static int typedCount(const QString& text);
  // Runs.
  Q_INVOKABLE void print();
  Q_INVOKABLE void reprintUncertain();
  Q_INVOKABLE void setBarcodeFirst(QQuickItem* context);
  // The close button: closed with printedOnce().
  Q_INVOKABLE void close();

  QString title() const;
  int revision() const { return revision_; }
  bool busy() const { return busy_; }
  bool single() const { return items_.size() == 1; }
  bool showChoices() const { return single() && !items_.front()->choices.empty(); }
  RowListModel* choiceChips() { return &choiceChips_; }
  RowListModel* rowLines() { return &rowLines_; }
  QString missingBarcode() const;
  bool setBarcodeShown() const;
  QString templateKey() const { return LabelTemplateX::key(template_); }
  bool gapNote() const { return LabelTemplateX::isGap(template_); }
  QVariantMap contentOn() const;
  bool barcodeChipEnabled() const;
  bool qrChipEnabled() const;
  bool qrSourceShown() const { return content_.qr && qrChipEnabled(); }
  QString qrSource() const;
  int copies() const { return copies_; }
  QString stockChipLabel() const;
  bool stockChipEnabled() const;
  bool stockChipSelected() const;
  bool noStockShown() const { return single() && !rowStock(*items_.front()); }
  bool cappedShown() const { return single() && copies_ == kMaxLabelsPerRun; }
  int total() const;
  bool overCap() const { return total() > kMaxLabelsPerRun; }
  QString previewUrl() const;
  int previewBoxWidth() const;
  QString printerBlock() const;
  QString labelPrinterLine() const;
  QString needsUpdateLine() const;
  bool noLabelPrinterShown() const;
  bool noPrinterShown() const;
  QString receiptLine() const;
  QString useReceiptLabel() const;
  QString status() const;
  QString tone() const;
  int uncertainCount() const { return int(uncertain_.size()); }
  QString printLabel() const;
  bool printEnabled() const;
  bool hasTarget() const { return target().has_value(); }
  QString totalText() const;
  QString uncertainNote() const;
  QString reprintText() const;

  // For the caller and tests.
  const std::vector<std::shared_ptr<LabelItem>>& rows() const { return items_; }
  LabelTemplate labelTemplate() const { return template_; }
  const LabelContent& content() const { return content_; }
  std::optional<PrinterProfile> target() const;
  PrinterPaperSize head() const;
  const QByteArray& preview() const { return preview_; }
  int previewGeneration() const { return previewGeneration_; }
  bool targetsLoaded() const { return targets_.has_value(); }
  // The row's stock: its chosen choice's, else the item's.
  static std::optional<int> rowStock(const LabelItem& item);

 signals:
  void changed();
  // The close button, with printedOnce().
  void closeRequested(bool printed);

 private:
  void change(const std::function<void()>& apply);
  void rebuild();
  void schedulePreview();
  void renderPreview();
  void pickChoiceOf(std::size_t index, std::optional<LabelChoice> choice);
  std::optional<QString> storeNameFor() const;
  static QCoro::Task<void> loadTask(QPointer<LabelPrintSheetModel> self);
  static QCoro::Task<void> printTask(QPointer<LabelPrintSheetModel> self);
  static QCoro::Task<void> runTask(QPointer<LabelPrintSheetModel> self, PrinterProfile profile,
                                   std::vector<LabelItem> labels);
  static QCoro::Task<void> setBarcodeTask(QPointer<LabelPrintSheetModel> self, QPointer<QQuickItem> context);
  static QCoro::Task<void> renderTask(QPointer<LabelPrintSheetModel> self, int generation, QByteArray pdf);
  void setPrefsFromText(const std::optional<QString>& text);

  LabelSheetPorts& ports_;
  std::vector<std::shared_ptr<LabelItem>> items_;
  QString currencyCode_;
  LabelTemplate template_ = LabelTemplate::gap40x30;
  LabelContent content_;
  int copies_ = 1;
  std::optional<LabelTargets> targets_;
  bool useReceipt_ = false;
  bool busy_ = false;
  // The status line: a label text's key and arguments, read in the UI
  // language when shown, or a text already worded (a printer's failure).
  struct StatusLine {
    QString key;
    QVariantList args;
    QString worded;
  };
  std::optional<StatusLine> status_;
  LabelStatusTone tone_ = LabelStatusTone::busy;
  bool printedOnce_ = false;
  QByteArray preview_;
  int previewGeneration_ = 0;
  ClockTimer* previewTimer_ = nullptr;
  std::vector<LabelItem> uncertain_;
  bool attached_ = true;
  int revision_ = 0;
  ListModel<LabelChoiceChipRow> choiceChips_;
  ListModel<LabelSheetRowLine> rowLines_;
};

}  // namespace vel

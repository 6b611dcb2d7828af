/*
 * Connects the label print sheet and the goods-receipt labels sheet to the running till. Printing
 * goes to the labels module, questions to the till's dialogs, and barcode edits to the barcodes
 * module's sheet, with the shared catalogue index beside it for sell-unit patches. The receipt
 * labels object is both the opener of its sheet and the ports that sheet calls back; its printing
 * goes through the label sheet opener, which stands on the label ports. The factories at the end
 * are therefore called in that order: ports, opener, receipt labels.
 */
#include "app_root/modules/menu_label_sheet.h"

#include <QCoroTask>

#include "app_root/app_providers.h"
#include "app_root/modules/barcodes_module.h"
#include "app_root/modules/labels_module.h"
#include "app_root/till_core.h"
#include "core/currency/currency_cubit.h"
#include "core/helpers/cache_helper.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/barcodes/label_strings.h"
#include "features/barcodes/presentation/product_barcode_ports.h"
#include "features/barcodes/presentation/product_barcode_sheet.h"
#include "features/labels/presentation/label_print_sheet.h"
#include "features/labels/presentation/label_print_sheet_model.h"
#include "features/labels/presentation/label_sheet_opener.h"
#include "features/labels/presentation/receipt_labels_sheet.h"
#include "features/labels/presentation/receipt_labels_sheet_model.h"
#include "features/labels/receipt_labels.h"
#include "features/menu/data/product_catalog_index.h"
#include "features/menu/data/till_catalogs.h"

namespace vel {
namespace {

// A pack code saved from the label sheet's barcode sheet scans at once.
class TillLabelSellUnits final : public SellUnitCodeIndex {
 public:
  // The index is taken once, when the owning sheet object is built, and must not be null, since
  // patchSellUnits calls it unchecked.
  explicit TillLabelSellUnits(std::shared_ptr<ProductCatalogIndex> index) : index_(std::move(index)) {}
  void patchSellUnits(const QString& productId, const nlohmann::ordered_json& units) override
  {
    index_->patchSellUnits(productId, units);
  }

 private:
  // Shared ownership keeps the index alive as long as this adapter.
  std::shared_ptr<ProductCatalogIndex> index_;
};

class TillLabelSheet final : public LabelSheetPorts {
 public:
  // Apart from the code index, these are plain references, so the core, both modules and the
  // scanner must outlive this object.
  TillLabelSheet(TillCore& core, LabelsModule& labels, BarcodesModule& barcodes, HidBarcodeScanner& scanner)
      : core_(core),
        labels_(labels),
        barcodes_(barcodes),
        index_(core.providers().catalogs().codeIndex),
        scanner_(scanner)
  {
  }

  QCoro::Task<LabelTargets> targets() override { return labels_.labelPrints().targets(); }
  // Not a coroutine itself: the arguments are moved on and the service's own task is returned, so
  // the outcome and the progress calls come straight from the service.
  QCoro::Task<LabelBatchResult> printBatch(LabelContent content, QString currencyCode, QString jobName,
                                           std::vector<LabelItem> stickers, std::function<void(int, int)> onProgress,
                                           QString storeName, PrinterProfile profile, LabelTemplate t) override
  {
    return labels_.labelPrints().printBatch(std::move(content), std::move(currencyCode), std::move(jobName),
                                            std::move(stickers), std::move(onProgress), std::move(storeName),
                                            std::move(profile), t);
  }
  // The texts are taken by value because the coroutine can still be waiting for the answer after
  // the caller's own strings are gone.
  QCoro::Task<bool> confirm(QString title, QString message, QString confirmLabel, QString cancelLabel) override
  {
    ConfirmRequest request;
    request.title = std::move(title);
    request.message = std::move(message);
    request.confirmLabel = std::move(confirmLabel);
    request.cancelLabel = std::move(cancelLabel);
    request.icon = QStringLiteral("print");
    request.confirmKey = QStringLiteral("label-confirm-go");
    // The presenter set now: a test's answering one reaches this question.
    const std::shared_ptr<VoDialogPresenter> dialogs = core_.dialogs();
    // With no presenter nobody can be asked, so the answer is no. The local shared pointer keeps
    // the presenter alive until the question is answered, even if the core's is replaced
    // meanwhile.
    if (!dialogs) co_return false;
    co_return co_await dialogs->confirm(std::move(request));
  }
  // The sheet works on this object's index adapter and scanner while it is awaited, so the ports
  // must stay alive until it closes. Its saved result is handed back as it is, empty when it holds
  // none.
  QCoro::Task<std::optional<QString>> setBarcode(QPointer<QQuickItem> context, QString productId, QString name,
                                                 QString barcode) override
  {
    const ProductBarcodeSheetResult r = co_await showProductBarcodeSheet(
        context, barcodes_.productBarcodes(), index_, scanner_, std::move(productId), std::move(name),
        std::move(barcode), false);
    co_return r.saved;
  }
  // The namespace is needed: inside the class the bare name finds this member, which takes no
  // argument, and hides the free function.
  bool canEditProducts() override { return vel::canEditProducts(core_.providers().prefs()); }
  std::optional<QString> storeName(bool arabic) override { return labelStoreName(core_.providers().prefs(), arabic); }
  QString currencyCode() override
  {
    CurrencyCubit* currency = core_.providers().currencyCubit();
    // Falls back to EGP only when there is no currency cubit; an existing cubit's code is used
    // whatever it holds.
    return currency ? currency->code() : QStringLiteral("EGP");
  }
  // Reads the key savePrefs writes, so the two must stay on the same one. The text passes through
  // unparsed.
  std::optional<QString> savedPrefs() override
  {
    return core_.providers().prefs().getDataString(LabelPrintPrefs::kKey);
  }
  void savePrefs(const QString& text) override { core_.providers().prefs().putString(LabelPrintPrefs::kKey, text); }

 private:
  TillCore& core_;
  LabelsModule& labels_;
  BarcodesModule& barcodes_;
  TillLabelSellUnits index_;
  HidBarcodeScanner& scanner_;
};

class TillLabelSheetOpener final : public LabelSheetOpener {
 public:
  // The ports are borrowed and must outlive this opener and the sheets it shows.
  explicit TillLabelSheetOpener(LabelSheetPorts& ports) : ports_(ports) {}
  // The rows are shared pointers, so the sheet works on the caller's own label items, not on
  // copies.
  QCoro::Task<bool> open(QPointer<QQuickItem> context, std::vector<std::shared_ptr<LabelItem>> rows) override
  {
    return showLabelPrintSheet(std::move(context), ports_, std::move(rows));
  }

 private:
  LabelSheetPorts& ports_;
};

// The goods-receipt labels sheet over the till: the back end's receipts,
// the barcodes module's code generation and barcode sheet, the till's
// questions and the label print sheet.
class TillReceiptLabels final : public ReceiptLabelsOpener, public ReceiptLabelsPorts {
 public:
  TillReceiptLabels(TillCore& core, BarcodesModule& barcodes, HidBarcodeScanner& scanner, LabelSheetOpener& labelSheets)
      : core_(core),
        barcodes_(barcodes),
        index_(core.providers().catalogs().codeIndex),
        scanner_(scanner),
        labelSheets_(labelSheets)
  {
  }

  // Passes itself as the sheet's ports, so it must stay alive while the sheet is shown.
  QCoro::Task<void> show(QPointer<QQuickItem> context) override { return showReceiptLabelsSheet(context, *this); }

  ProductBarcodePorts& barcodes() override { return barcodes_.productBarcodes(); }
  CacheHelper& prefs() override { return core_.providers().prefs(); }
  QCoro::Task<std::vector<GoodsReceipt>> recent() override
  {
    return ReceiptLabelsRepo::recent(core_.providers().http(), core_.providers().prefs());
  }
  // Asks like the label sheet's question, but in a warning tone and under its own key, which tells
  // the two dialogs apart. Here too a missing presenter counts as no.
  QCoro::Task<bool> confirm(QString title, QString message, QString confirmLabel, QString cancelLabel) override
  {
    ConfirmRequest request;
    request.title = std::move(title);
    request.message = std::move(message);
    request.confirmLabel = std::move(confirmLabel);
    request.cancelLabel = std::move(cancelLabel);
    request.icon = QStringLiteral("schedule");
    request.tone = VoTone::warning;
    request.confirmKey = QStringLiteral("receiptLabels.printAgain");
    const std::shared_ptr<VoDialogPresenter> dialogs = core_.dialogs();
    if (!dialogs) co_return false;
    co_return co_await dialogs->confirm(std::move(request));
  }
  // Goes through the shared opener, so receipt labels get the same print sheet, ports and saved
  // preferences as other labels.
  QCoro::Task<bool> printLabels(QPointer<QQuickItem> context, std::vector<std::shared_ptr<LabelItem>> rows) override
  {
    return labelSheets_.open(std::move(context), std::move(rows));
  }
  // Unlike setBarcode, it passes no current barcode and drops the result: the caller learns only
  // that the sheet has finished.
  QCoro::Task<void> barcodeSheet(QPointer<QQuickItem> context, QString productId, QString name) override
  {
    co_await showProductBarcodeSheet(context, barcodes_.productBarcodes(), index_, scanner_, std::move(productId),
                                     std::move(name), QString(), false);
  }

 private:
  TillCore& core_;
  BarcodesModule& barcodes_;
  TillLabelSellUnits index_;
  HidBarcodeScanner& scanner_;
  LabelSheetOpener& labelSheets_;
};

}  // namespace

std::unique_ptr<LabelSheetOpener> makeTillLabelSheetOpener(LabelSheetPorts& ports)
{
  return std::make_unique<TillLabelSheetOpener>(ports);
}

// The catalogue's code index is read during construction, so the providers' catalogues must be set
// up before this call.
std::unique_ptr<LabelSheetPorts> makeTillLabelSheet(TillCore& core, LabelsModule& labels, BarcodesModule& barcodes,
                                                    HidBarcodeScanner& scanner)
{
  return std::make_unique<TillLabelSheet>(core, labels, barcodes, scanner);
}

// The result keeps a reference to the label sheet opener, so it must be destroyed before that
// opener.
std::unique_ptr<ReceiptLabelsOpener> makeTillReceiptLabels(TillCore& core, BarcodesModule& barcodes,
                                                          HidBarcodeScanner& scanner, LabelSheetOpener& labelSheets)
{
  return std::make_unique<TillReceiptLabels>(core, barcodes, scanner, labelSheets);
}

}  // namespace vel

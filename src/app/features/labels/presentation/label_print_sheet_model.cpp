/*
 * Holds the state behind the label sheet and turns it into text, flags and list rows for QML, a
 * preview image and print runs. An edit goes through change(), which applies it, rebuilds the
 * lists, saves the preferences and restarts the preview timer. Printers, confirmation, printing
 * and barcode entry are awaited through the ports in static coroutines that hold the model by
 * QPointer, and after each wait they check that it still exists and is attached. A lone row keeps
 * its count in copies_, while several rows keep theirs in the items. busy_ lets one print run go
 * at a time.
 */
#include "features/labels/presentation/label_print_sheet_model.h"

#include <QtCore/QBuffer>
#include <QtCore/QFuture>
#include <QtConcurrent/QtConcurrent>
#include <QtGui/QImage>

#include <QCoroFuture>
#include <QCoroTask>

#include <algorithm>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/barcodes/label_strings.h"
#include "features/labels/label_pdf_builder.h"
#include "features/printing/services/thermal_pdf_rasterizer.h"
#include "features/printing/tools/hw_test_ports.h"

namespace vel {

namespace {

// At 25.4 mm to the inch this is 8 pixels per millimetre, so a page 40 mm wide comes out 320
// pixels wide.
constexpr double kLabelPreviewDpi = 203.2;

int clampLabelCopies(int v, int low) { return std::clamp(v, low, kMaxLabelsPerRun); }

QString labelPaperText(PrinterPaperSize paper)
{
  return paper == PrinterPaperSize::mm58 ? QStringLiteral("58mm") : QStringLiteral("80mm");
}

const char* labelSheetIssueKey(TsplIssue issue)
{
  switch (issue) {
    case TsplIssue::headOpen: return "hwHub.tspl.statusHeadOpen";
    case TsplIssue::paperJam: return "hwHub.tspl.statusPaperJam";
    case TsplIssue::outOfPaper: return "hwHub.tspl.statusOutOfPaper";
    case TsplIssue::outOfRibbon: return "hwHub.tspl.statusOutOfRibbon";
    case TsplIssue::paused: return "hwHub.tspl.statusPaused";
    // Breaks out to the general text below, which also covers a value outside the listed cases.
    case TsplIssue::error: break;
  }
  return "hwHub.tspl.statusError";
}

// Page 0 as PNG, one pixel a print dot; empty when nothing rendered.
QByteArray labelPreviewPng(const QByteArray& pdf)
{
  const std::vector<RasterizedPdfPage> pages = ThermalPdfRasterizer::rasterAt(pdf, kLabelPreviewDpi);
  if (pages.empty()) return {};
  const RasterizedPdfPage& page = pages.front();
  // The image only wraps the page's pixels and copies nothing, so `pages` has to stay alive until
  // the save below is done. A row is width * 4 bytes, with no padding between rows.
  const QImage image(reinterpret_cast<const uchar*>(page.pixels.constData()), page.width, page.height,
                     page.width * 4, QImage::Format_RGBA8888);
  QByteArray png;
  QBuffer out(&png);
  out.open(QIODevice::WriteOnly);
  if (!image.save(&out, "PNG")) return {};
  return png;
}

}  // namespace

LabelItem labelItemForProduct(const Products& product)
{
  const nlohmann::ordered_json json = product.toJson();
  const auto text = [](const std::optional<QString>& v) { return v ? v->trimmed() : QString(); };
  LabelItem item;
  item.productId = text(product.id);
  // A name that is blank after trimming counts as missing, and the product's general name takes
  // its place; the English name follows the same rule.
  item.baseNameAr = text(product.nameAr).isEmpty() ? text(product.name) : text(product.nameAr);
  item.baseNameEn = text(product.nameEn).isEmpty() ? text(product.name) : text(product.nameEn);
  if (product.price) item.basePrice = Decimal::parse(*product.price);
  if (!text(product.barcode).isEmpty()) item.barcode = text(product.barcode);
  item.stock = labelStockFromJson(json);
  // The item's stock is passed on to the choices, so it has to be read before this line.
  item.choices = LabelChoice::listFromJson(json, item.stock);
  return item;
}

LabelPrintSheetModel::LabelPrintSheetModel(LabelSheetPorts& ports, std::vector<std::shared_ptr<LabelItem>> rows,
                                           QString currencyCode, QObject* parent)
    : QObject(parent),
      ports_(ports),
      items_(std::move(rows)),
      currencyCode_(currencyCode.isEmpty() ? QStringLiteral("EGP") : std::move(currencyCode)),
      choiceChips_([](const LabelChoiceChipRow& r) { return r.chipKey; },
                   {{"chipKey", [](const LabelChoiceChipRow& r) { return QVariant(r.chipKey); }},
                    {"label", [](const LabelChoiceChipRow& r) { return QVariant(r.label); }},
                    {"selected", [](const LabelChoiceChipRow& r) { return QVariant(r.selected); }}},
                   this),
      rowLines_([](const LabelSheetRowLine& r) { return r.lineKey; },
                {{"lineKey", [](const LabelSheetRowLine& r) { return QVariant(r.lineKey); }},
                 {"rowIndex", [](const LabelSheetRowLine& r) { return QVariant(r.index); }},
                 {"name", [](const LabelSheetRowLine& r) { return QVariant(r.name); }},
                 {"hasChoices", [](const LabelSheetRowLine& r) { return QVariant(r.hasChoices); }},
                 {"choiceValues", [](const LabelSheetRowLine& r) { return QVariant(r.choiceValues); }},
                 {"choiceLabels", [](const LabelSheetRowLine& r) { return QVariant(r.choiceLabels); }},
                 {"choiceValue", [](const LabelSheetRowLine& r) { return QVariant(r.choiceValue); }},
                 {"subLine", [](const LabelSheetRowLine& r) { return QVariant(r.subLine); }},
                 {"subLineWarns", [](const LabelSheetRowLine& r) { return QVariant(r.subLineWarns); }},
                 {"copies", [](const LabelSheetRowLine& r) { return QVariant(r.copies); }}},
                this)
{
  // Null rows go before single() is asked, because it counts the entries and the code after it
  // dereferences them without a check.
  std::erase(items_, nullptr);
  if (single()) {
    // A lone row prints at least one copy, so a count of 0 becomes 1 here. In a sheet of several
    // rows, 0 is valid and leaves that row out of the run.
    copies_ = clampLabelCopies(items_.front()->copies, 1);
  } else {
    for (auto& item : items_)
      if (item->copies < 0) item->copies = 0;
  }
  previewTimer_ = new ClockTimer(this);
  previewTimer_->setSingleShot(true);
  previewTimer_->setInterval(kPreviewDebounceMs);
  connect(previewTimer_, &ClockTimer::timeout, this, &LabelPrintSheetModel::renderPreview);
  // Every text is read in the UI language of the moment.
  connect(&I18n::instance(), &I18n::revisionChanged, this, &LabelPrintSheetModel::rebuild);
  rebuild();
}

LabelPrintSheetModel::~LabelPrintSheetModel() = default;

void LabelPrintSheetModel::open()
{
  // A QCoro task starts running at once, so the saved preferences are already applied when this
  // returns; only the printer list arrives later.
  loadTask(QPointer<LabelPrintSheetModel>(this));
}

void LabelPrintSheetModel::detach()
{
  // The coroutines read this flag after their waits and drop their results when it is false.
  // Stopping the timer also prevents a preview that is already scheduled.
  attached_ = false;
  previewTimer_->stop();
}

QString LabelPrintSheetModel::t(const QString& key) const { return LabelStrings::t(key); }

void LabelPrintSheetModel::setPrefsFromText(const std::optional<QString>& text)
{
  const LabelPrintPrefs prefs = LabelPrintPrefs::fromText(text);
  template_ = prefs.labelTemplate;
  content_ = prefs.content;
}

QCoro::Task<void> LabelPrintSheetModel::loadTask(QPointer<LabelPrintSheetModel> self)
{
  if (!self) co_return;
  self->setPrefsFromText(self->ports_.savedPrefs());
  // Shows the saved template and content right away, while the printers are still being asked for.
  self->rebuild();
  LabelTargets targets;
  try {
    LabelSheetPorts& ports = self->ports_;
    targets = co_await ports.targets();
  } catch (...) {
    reportCaught(u"label sheet printers");
    // A failed lookup still ends with a value in targets_, because printerBlock() reports
    // "loading" for as long as targets_ is unset.
    targets = LabelTargets{};
  }
  // The model may have been deleted or detached during the wait, so `self` is tested again before
  // any member is used.
  if (!self || !self->attached_) co_return;
  self->targets_ = targets;
  self->rebuild();
  self->schedulePreview();
}

// Common path for edits to options, counts and choices. `apply` runs before this returns, so
// callers may capture locals by reference. The old status line is cleared before rebuild(),
// because rebuild() emits changed() and QML would otherwise read the outdated text.
void LabelPrintSheetModel::change(const std::function<void()>& apply)
{
  apply();
  status_.reset();
  rebuild();
  ports_.savePrefs(LabelPrintPrefs{template_, content_}.toText());
  schedulePreview();
}

void LabelPrintSheetModel::schedulePreview()
{
  if (!attached_) return;
  // Restarting the timer folds quick edits into one render: edits at 0, 100 and 200 ms give a
  // single preview at 380 ms, 180 ms after the last one.
  previewTimer_->stop();
  previewTimer_->start();
}

std::optional<QString> LabelPrintSheetModel::storeNameFor() const
{
  // The English store name is asked for only when the English product name is on and the Arabic
  // one is off. With both on or both off, the Arabic one is used.
  return ports_.storeName(content_.nameAr || !content_.nameEn);
}

void LabelPrintSheetModel::renderPreview()
{
  if (!attached_ || items_.empty()) return;
  // Each render takes a new number, by which renderTask() can tell whether a later one has started
  // since.
  const int generation = ++previewGeneration_;
  // The preview shows the first row that will print. With copies 0, 0, 3 that is the third row; if
  // no row has copies, the first row is shown.
  const LabelItem* pick = items_.front().get();
  if (!single())
    for (const auto& item : items_)
      if (item->copies > 0) {
        pick = item.get();
        break;
      }
  QByteArray pdf;
  try {
    pdf = LabelPdfBuilder::build(content_, currencyCode_, head(), {*pick}, storeNameFor().value_or(QString()),
                                 template_);
  } catch (...) {
    // The PDF stays empty after a failure, and renderTask() then clears the old preview instead of
    // leaving a sticker that no longer matches the options.
    reportCaught(u"label preview page");
  }
  renderTask(QPointer<LabelPrintSheetModel>(this), generation, pdf);
}

QCoro::Task<void> LabelPrintSheetModel::renderTask(QPointer<LabelPrintSheetModel> self, int generation, QByteArray pdf)
{
  QByteArray png;
  if (!pdf.isEmpty()) {
    // The job runs on a pool thread, so it captures its own copy of the PDF and never touches the
    // model. Exceptions end inside it as an empty image.
    auto job = [pdf]() -> QByteArray {
      try {
        return labelPreviewPng(pdf);
      } catch (...) {
        return {};
      }
    };
    QFuture<QByteArray> future = QtConcurrent::run(job);
    png = co_await future;
  }
  // Renders can finish out of order. If number 3 starts while number 2 is still running, number 2
  // finds the counter at 3 and drops its image.
  if (!self || !self->attached_ || self->previewGeneration_ != generation) co_return;
  self->preview_ = png;
  emit self->changed();
}

// Recomputes both list models from items_ in the current UI language, then raises the revision and
// emits changed(). One of the two lists ends up empty, since chips belong to a lone row and lines
// to several; replacing it with an empty list clears old entries.
void LabelPrintSheetModel::rebuild()
{
  const bool arabic = LabelStrings::arabic();
  std::vector<LabelChoiceChipRow> chips;
  if (showChoices()) {
    const LabelItem& item = *items_.front();
    chips.push_back({QStringLiteral("label-choice-base"), t(QStringLiteral("baseItem")), !item.choice.has_value()});
    for (const LabelChoice& c : item.choices)
      chips.push_back({QStringLiteral("label-choice-") + c.key(), c.pickerLabel(arabic),
                       item.choice && item.choice->key() == c.key()});
  }
  choiceChips_.replace(std::move(chips));

  std::vector<LabelSheetRowLine> lines;
  if (!single()) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const LabelItem& item = *items_[i];
      LabelSheetRowLine line;
      line.index = int(i);
      // The index keeps two rows of the same product apart. Product 12 in row 0 with the choice
      // variant:7 gives label-row-0-12-variant:7. The last two values go into one arg() call, so a
      // percent sequence inside a product id is not taken for a placeholder.
      line.lineKey = QStringLiteral("label-row-%1-%2-%3")
                         .arg(i)
                         .arg(item.productId, item.choice ? item.choice->key() : QString());
      const QString own = arabic ? item.baseNameAr : item.baseNameEn;
      // A row without a name in the UI language shows the other language's name.
      line.name = own.isEmpty() ? (arabic ? item.baseNameEn : item.baseNameAr) : own;
      line.hasChoices = !item.choices.empty();
      if (line.hasChoices) {
        line.choiceValues << QString();
        line.choiceLabels << t(QStringLiteral("baseItem"));
        for (const LabelChoice& c : item.choices) {
          line.choiceValues << c.key();
          line.choiceLabels << c.pickerLabel(arabic);
        }
        // Splitting into all choices is offered from two choices up, the same limit
        // pickRowChoice() applies.
        if (item.choices.size() > 1) {
          line.choiceValues << QStringLiteral("*all");
          line.choiceLabels << LabelStrings::t(QStringLiteral("allChoices"), QString::number(item.choices.size()));
        }
      }
      line.choiceValue = item.choice ? item.choice->key() : QString();
      QStringList parts;
      line.subLineWarns = item.code().isEmpty();
      if (line.subLineWarns) parts << t(QStringLiteral("noBarcodeYet"));
      const std::optional<int> stock = rowStock(item);
      parts << (stock ? LabelStrings::t(QStringLiteral("stockN"), QString::number(*stock)) : t(QStringLiteral("noStock")));
      line.subLine = parts.join(QStringLiteral(" · "));
      line.copies = item.copies;
      lines.push_back(std::move(line));
    }
  }
  rowLines_.replace(std::move(lines));
  ++revision_;
  emit changed();
}

std::optional<int> LabelPrintSheetModel::rowStock(const LabelItem& item)
{
  // A chosen choice with unknown stock gives an unknown stock; the item's own figure does not
  // stand in for it.
  return item.choice ? item.choice->stock : item.stock;
}

QString LabelPrintSheetModel::title() const
{
  const QString head = t(QStringLiteral("printSticker")) + QStringLiteral(" · ");
  if (items_.empty()) return t(QStringLiteral("printSticker"));
  if (single()) {
    const QString ar = items_.front()->nameAr();
    return head + (ar.isEmpty() ? items_.front()->nameEn() : ar);
  }
  return head + QString::number(items_.size()) + QLatin1Char(' ') + t(QStringLiteral("selected"));
}

QString LabelPrintSheetModel::missingBarcode() const
{
  int missing = 0;
  // Rows with no copies are left out, since they print nothing. Three rows without a code and with
  // copies 2, 0 and 1 are reported as (2). A lone row is checked whatever its item's count says,
  // because its live count is in copies_.
  for (const auto& item : items_)
    if ((single() || item->copies > 0) && item->code().isEmpty()) ++missing;
  if (missing == 0) return {};
  if (single())
    return items_.front()->choice ? t(QStringLiteral("choiceNoBarcode")) : t(QStringLiteral("noBarcodeYet"));
  return t(QStringLiteral("noBarcodeYet")) + QStringLiteral(" (") + QString::number(missing) + QLatin1Char(')');
}

bool LabelPrintSheetModel::setBarcodeShown() const
{
  // Offered only while the item itself is selected, because setBarcodeTask() stores the result in
  // the item's barcode and not in a choice.
  return single() && !missingBarcode().isEmpty() && !items_.front()->choice && ports_.canEditProducts();
}

QVariantMap LabelPrintSheetModel::contentOn() const
{
  // The barcode and QR entries show as off while no row has data for them, but the stored flags
  // stay as they are. They show as on again once a row gets a code.
  return {{QStringLiteral("nameAr"), content_.nameAr},   {QStringLiteral("nameEn"), content_.nameEn},
          {QStringLiteral("price"), content_.price},     {QStringLiteral("barcode"), content_.barcode && barcodeChipEnabled()},
          {QStringLiteral("qr"), content_.qr && qrChipEnabled()}, {QStringLiteral("storeName"), content_.storeName}};
}

bool LabelPrintSheetModel::barcodeChipEnabled() const
{
  return std::any_of(items_.begin(), items_.end(), [](const auto& i) { return !i->code().isEmpty(); });
}

bool LabelPrintSheetModel::qrChipEnabled() const
{
  // The answer depends on the selected source, so switching between SKU and barcode can enable or
  // disable the QR chip.
  const LabelQrSource source = content_.qrSource;
  return std::any_of(items_.begin(), items_.end(), [source](const auto& i) { return !i->qrData(source).isEmpty(); });
}

QString LabelPrintSheetModel::qrSource() const
{
  return content_.qrSource == LabelQrSource::sku ? QStringLiteral("sku") : QStringLiteral("barcode");
}

QString LabelPrintSheetModel::stockChipLabel() const
{
  QString label = t(QStringLiteral("eqStock"));
  if (single())
    if (const std::optional<int> stock = rowStock(*items_.front()))
      label += QStringLiteral(" (") + QString::number(*stock) + QLatin1Char(')');
  return label;
}

bool LabelPrintSheetModel::stockChipEnabled() const
{
  // A lone row needs a stock above 0, as its count cannot go below 1. With several rows, one known
  // stock is enough, even if it is 0.
  if (single()) return rowStock(*items_.front()).value_or(0) > 0;
  return std::any_of(items_.begin(), items_.end(), [](const auto& i) { return rowStock(*i).has_value(); });
}

bool LabelPrintSheetModel::stockChipSelected() const
{
  if (single()) {
    const std::optional<int> stock = rowStock(*items_.front());
    // The stock is compared after clamping, so a stock above the run limit still counts as
    // selected when copies_ sits at that limit.
    return stock && *stock >= 1 && copies_ == clampLabelCopies(*stock, 1);
  }
  bool any = false;
  // Rows with unknown stock are skipped, and the others must match exactly. If no row has a known
  // stock, the chip is not selected.
  for (const auto& item : items_)
    if (const std::optional<int> stock = rowStock(*item)) {
      any = true;
      if (item->copies != *stock) return false;
    }
  return any;
}

int LabelPrintSheetModel::total() const
{
  if (single()) return copies_;
  int sum = 0;
  // A negative count adds nothing, so counts of -3 and 5 total 5.
  for (const auto& item : items_) sum += std::max(0, item->copies);
  return sum;
}

QString LabelPrintSheetModel::previewUrl() const
{
  if (preview_.isEmpty()) return {};
  return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(preview_.toBase64());
}

// Picks the printer a run goes to. A supported label printer is used until the receipt printer is
// chosen; the fallback is used only after that choice. Otherwise there is no target, and both
// printEnabled() and printTask() refuse. Nothing in this class sets useReceipt_ back to false.
std::optional<PrinterProfile> LabelPrintSheetModel::target() const
{
  if (!targets_) return std::nullopt;
  if (targets_->labelPrinter && !targets_->unsupported && !useReceipt_) return targets_->labelPrinter;
  if (useReceipt_ && targets_->fallback) return targets_->fallback;
  return std::nullopt;
}

PrinterPaperSize LabelPrintSheetModel::head() const
{
  if (const auto t = target()) return t->paperSize;
  // Before the receipt printer is chosen there may be no target, yet the preview is already laid
  // out for the fallback's paper. With no printer known, 80 mm is assumed.
  if (targets_ && targets_->fallback) return targets_->fallback->paperSize;
  return PrinterPaperSize::mm80;
}

// Half the head's dot width plus 2: 384 gives 194 and 576 gives 290.
int LabelPrintSheetModel::previewBoxWidth() const { return (head() == PrinterPaperSize::mm58 ? 384 : 576) / 2 + 2; }

// The printer lines below test this state before they read targets_. Both "label" and "other"
// imply that targets_ is set, and "label" also that a label printer is present, so a new state has
// to keep those guarantees.
QString LabelPrintSheetModel::printerBlock() const
{
  if (!targets_) return QStringLiteral("loading");
  if (targets_->labelPrinter && !targets_->unsupported && !useReceipt_) return QStringLiteral("label");
  return QStringLiteral("other");
}

QString LabelPrintSheetModel::labelPrinterLine() const
{
  if (printerBlock() != QLatin1String("label")) return {};
  return t(QStringLiteral("labelPrinter")) + QStringLiteral(": ") + targets_->labelPrinter->name +
         QStringLiteral(" · ") + labelPaperText(targets_->labelPrinter->paperSize);
}

QString LabelPrintSheetModel::needsUpdateLine() const
{
  if (printerBlock() != QLatin1String("other") || !targets_->unsupported) return {};
  const QString name = targets_->labelPrinter ? targets_->labelPrinter->name : QString();
  return t(QStringLiteral("needsUpdate")) + QStringLiteral(" (") + name + QLatin1Char(')');
}

bool LabelPrintSheetModel::noLabelPrinterShown() const
{
  return printerBlock() == QLatin1String("other") && !targets_->unsupported && !useReceipt_;
}

bool LabelPrintSheetModel::noPrinterShown() const
{
  return printerBlock() == QLatin1String("other") && !targets_->fallback;
}

QString LabelPrintSheetModel::receiptLine() const
{
  if (printerBlock() != QLatin1String("other") || !targets_->fallback || !useReceipt_) return {};
  return targets_->fallback->name + QStringLiteral(" · ") + labelPaperText(targets_->fallback->paperSize);
}

QString LabelPrintSheetModel::useReceiptLabel() const
{
  if (printerBlock() != QLatin1String("other") || !targets_->fallback || useReceipt_) return {};
  return t(QStringLiteral("useReceipt")) + QStringLiteral(" · ") + targets_->fallback->name;
}

QString LabelPrintSheetModel::status() const
{
  if (!status_) return {};
  if (status_->key.isEmpty()) return status_->worded;
  return LabelStrings::tn(status_->key, status_->args);
}

QString LabelPrintSheetModel::tone() const
{
  switch (tone_) {
    case LabelStatusTone::ok: return QStringLiteral("ok");
    case LabelStatusTone::queued: return QStringLiteral("queued");
    case LabelStatusTone::error: return QStringLiteral("error");
    case LabelStatusTone::busy: break;
  }
  return QStringLiteral("busy");
}

QString LabelPrintSheetModel::printLabel() const
{
  return t(printedOnce_ ? QStringLiteral("printAgain") : QStringLiteral("go")) + QStringLiteral(" · ") +
         QString::number(total());
}

bool LabelPrintSheetModel::printEnabled() const
{
  const int n = total();
  // printTask() tests the same conditions again, because print() can be called from QML whatever
  // the button shows.
  return target().has_value() && !busy_ && n >= 1 && n <= kMaxLabelsPerRun;
}

QString LabelPrintSheetModel::totalText() const
{
  return LabelStrings::t(QStringLiteral("total"), QString::number(total()));
}

QString LabelPrintSheetModel::uncertainNote() const
{
  return LabelStrings::t(QStringLiteral("uncertainNote"), QString::number(uncertain_.size()));
}

QString LabelPrintSheetModel::reprintText() const
{
  return LabelStrings::t(QStringLiteral("reprintUncertain"), QString::number(uncertain_.size()));
}

void LabelPrintSheetModel::setTemplate(const QString& key)
{
  change([&] { template_ = LabelTemplateX::fromKey(key); });
}

void LabelPrintSheetModel::toggleContent(const QString& name)
{
  // Without this check the stored flag would flip unseen, as contentOn() reports a disabled chip
  // as off in either case.
  if (name == QLatin1String("barcode") && !barcodeChipEnabled()) return;
  if (name == QLatin1String("qr") && !qrChipEnabled()) return;
  bool LabelContent::*flag = nullptr;
  if (name == QLatin1String("nameAr")) flag = &LabelContent::nameAr;
  else if (name == QLatin1String("nameEn")) flag = &LabelContent::nameEn;
  else if (name == QLatin1String("price")) flag = &LabelContent::price;
  else if (name == QLatin1String("barcode")) flag = &LabelContent::barcode;
  else if (name == QLatin1String("qr")) flag = &LabelContent::qr;
  else if (name == QLatin1String("storeName")) flag = &LabelContent::storeName;
  // An unknown name stops here, before change() can clear the status or save anything.
  if (!flag) return;
  change([&] { content_.*flag = !(content_.*flag); });
}

void LabelPrintSheetModel::setQrSource(const QString& source)
{
  change([&] { content_.qrSource = source == QLatin1String("sku") ? LabelQrSource::sku : LabelQrSource::barcode; });
}

void LabelPrintSheetModel::useReceipt()
{
  if (!targets_ || !targets_->fallback) return;
  change([&] { useReceipt_ = true; });
}

void LabelPrintSheetModel::setStepper(int value)
{
  change([&] {
    copies_ = clampLabelCopies(value, 1);
    // With several rows the stepper sets every row to the same count, including rows that stood at
    // 0.
    if (!single())
      for (auto& item : items_) item->copies = copies_;
  });
}

void LabelPrintSheetModel::countsFromStock()
{
  if (!stockChipEnabled()) return;
  change([&] {
    if (single()) {
      copies_ = clampLabelCopies(rowStock(*items_.front()).value_or(copies_), 1);
      return;
    }
    // Rows with unknown stock keep their count: copies 2 and 4 with stocks 9 and unknown become 9
    // and 4.
    for (auto& item : items_)
      if (const std::optional<int> stock = rowStock(*item)) item->copies = *stock;
  });
}

void LabelPrintSheetModel::pickChoiceOf(std::size_t index, std::optional<LabelChoice> choice)
{
  LabelItem& item = *items_[index];
  const std::optional<int> before = rowStock(item);
  // Finds out whether the count was following the stock, which must happen before the choice
  // changes because rowStock() reads the choice. With stock 12 and 12 copies, picking a choice
  // with stock 4 moves the count to 4; a count of 3 set by hand stays 3.
  const bool follows =
      before && (single() ? copies_ == clampLabelCopies(*before, 1) : item.copies == *before);
  item.choice = std::move(choice);
  const std::optional<int> after = rowStock(item);
  if (follows && after) {
    if (single()) copies_ = clampLabelCopies(*after, 1);
    else item.copies = *after;
  }
}

void LabelPrintSheetModel::pickChoice(const QString& key)
{
  if (!single()) return;
  const LabelItem& item = *items_.front();
  std::optional<LabelChoice> choice;
  // An empty key leaves `choice` unset, which selects the item itself. A key that matches no
  // choice changes nothing.
  if (!key.isEmpty()) {
    const auto found = std::find_if(item.choices.begin(), item.choices.end(),
                                    [&](const LabelChoice& c) { return c.key() == key; });
    if (found == item.choices.end()) return;
    choice = *found;
  }
  change([&] { pickChoiceOf(0, choice); });
}

void LabelPrintSheetModel::pickRowChoice(int index, const QString& value)
{
  if (busy_ || index < 0 || index >= int(items_.size())) return;
  const LabelItem& item = *items_[std::size_t(index)];
  if (value == QLatin1String("*all")) {
    if (item.choices.size() < 2) return;
    change([&] {
      // Keeps the row alive after it is erased from items_ below, since its choices are still
      // being read to build the new rows.
      const std::shared_ptr<LabelItem> split = items_[std::size_t(index)];
      std::vector<std::shared_ptr<LabelItem>> rows;
      for (const LabelChoice& c : split->choices) {
        auto row = std::make_shared<LabelItem>(split->frozen());
        row->choice = c;
        // Each new row starts with its choice's stock, or with the split row's count when that is
        // unknown. A row of 5 copies with choice stocks 8 and unknown becomes rows of 8 and 5.
        row->copies = c.stock ? *c.stock : split->copies;
        rows.push_back(std::move(row));
      }
      items_.erase(items_.begin() + index);
      // The new rows take the old row's place, so the rows around them keep their order.
      items_.insert(items_.begin() + index, rows.begin(), rows.end());
    });
    return;
  }
  std::optional<LabelChoice> choice;
  if (!value.isEmpty()) {
    const auto found = std::find_if(item.choices.begin(), item.choices.end(),
                                    [&](const LabelChoice& c) { return c.key() == value; });
    if (found == item.choices.end()) return;
    choice = *found;
  }
  change([&] { pickChoiceOf(std::size_t(index), choice); });
}

void LabelPrintSheetModel::setRowCopies(int index, int value)
{
  if (busy_ || index < 0 || index >= int(items_.size())) return;
  change([&] { items_[std::size_t(index)]->copies = std::clamp(value, 0, kMaxLabelsPerRun); });
}

int LabelPrintSheetModel::typedCount(const QString& text)
{
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? std::clamp(v, 0, kMaxLabelsPerRun) : 0;
}

QString LabelPrintSheetModel::countFieldText(const QString& text, int value)
{
  bool ok = false;
  const int shown = text.trimmed().toInt(&ok);
  // Keeps what the user typed while it means the same number: "007" stays for 7, and an empty
  // field stays empty for 0. If the value was capped, the text no longer matches and is replaced
  // by the capped number.
  if ((ok ? shown : 0) == value) return text;
  return QString::number(value);
}

void LabelPrintSheetModel::print() { printTask(QPointer<LabelPrintSheetModel>(this)); }

QCoro::Task<void> LabelPrintSheetModel::printTask(QPointer<LabelPrintSheetModel> self)
{
  if (!self) co_return;
  const std::optional<PrinterProfile> profile = self->target();
  const int n = self->total();
  // Checked before the question is asked, so a run that cannot start never brings up the dialog.
  if (!profile || self->busy_ || n < 1 || n > kMaxLabelsPerRun) co_return;
  if (n > kConfirmAbove) {
    LabelSheetPorts& ports = self->ports_;
    const QString title = self->t(QStringLiteral("printSticker"));
    const QString message = LabelStrings::t(QStringLiteral("manyConfirm"), QString::number(n));
    const QString yes = self->t(QStringLiteral("go"));
    const QString no = self->t(QStringLiteral("cancel"));
    const bool go = co_await ports.confirm(title, message, yes, no);
    // The sheet can be closed, or another run started, while the question is open, so all of this
    // is checked again after the wait.
    if (!go || !self || !self->attached_ || self->busy_) co_return;
  }
  // The lone row's count lives in copies_ until now. It is written into the item because the
  // labels are made from the items.
  if (self->single()) self->items_.front()->copies = self->copies_;
  std::vector<LabelItem> rows;
  rows.reserve(self->items_.size());
  // The rows are copied by value, so edits made during the run do not reach the labels being
  // printed.
  for (const auto& item : self->items_) rows.push_back(*item);
  std::vector<LabelItem> labels = flattenLabels(rows);
  co_await runTask(self, *profile, std::move(labels));
}

void LabelPrintSheetModel::reprintUncertain()
{
  const std::optional<PrinterProfile> profile = target();
  if (!profile || busy_ || uncertain_.empty()) return;
  // uncertain_ is passed as a copy, which matters because runTask() clears the member before it
  // prints.
  runTask(QPointer<LabelPrintSheetModel>(this), *profile, uncertain_);
}

QCoro::Task<void> LabelPrintSheetModel::runTask(QPointer<LabelPrintSheetModel> self, PrinterProfile profile,
                                                std::vector<LabelItem> labels)
{
  if (!self || labels.empty()) co_return;
  // Set before the first wait, so a second print() or reprint call finds the model busy and
  // returns.
  self->busy_ = true;
  self->uncertain_.clear();
  self->status_ = StatusLine{QStringLiteral("printing"), {}, {}};
  self->tone_ = LabelStatusTone::busy;
  self->rebuild();
  // Counted now because `labels` is moved into the print call; the outcome below is measured
  // against this number.
  const int n = int(labels.size());
  LabelSheetPorts& ports = self->ports_;
  // The options are copied into locals, so the whole run uses the values it started with even if
  // the sheet is edited or goes away meanwhile.
  const LabelContent content = self->content_;
  const QString currency = self->currencyCode_;
  const QString jobName = self->t(QStringLiteral("printSticker"));
  const QString storeName = self->storeNameFor().value_or(QString());
  const LabelTemplate t = self->template_;
  std::function<void(int, int)> progress = [self](int done, int all) {
    // Runs of up to 20 labels keep the plain printing text; a run of 21 shows counts such as 5 /
    // 21.
    if (!self || !self->attached_ || all <= kProgressAbove) return;
    self->status_ = StatusLine{QStringLiteral("progress"), {QStringLiteral("%1 / %2").arg(done).arg(all)}, {}};
    emit self->changed();
  };
  std::optional<LabelBatchResult> result;
  QString failure;
  try {
    result = co_await ports.printBatch(content, currency, jobName, std::move(labels), progress, storeName, profile, t);
  } catch (const TsplStatusException& e) {
    failure = translate(QString::fromLatin1(labelSheetIssueKey(e.issue())));
  } catch (const PrinterException& e) {
    failure = e.localized();
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  } catch (...) {
    reportCaught(u"label print run");
    failure = PrinterErrorL10n::localized(PrinterErrorCode::printFailed);
  }
  if (!self || !self->attached_) co_return;
  self->busy_ = false;
  // Without a result the run ended in an exception. printedOnce_ keeps its earlier value, and the
  // failure goes in as finished text with an empty key, which status() shows as it is.
  if (!result) {
    self->tone_ = LabelStatusTone::error;
    self->status_ = StatusLine{{}, {}, failure};
    self->rebuild();
    co_return;
  }
  // A returned result counts as a run even if its labels were only queued, so the button changes
  // to its print-again text.
  self->printedOnce_ = true;
  self->uncertain_ = result->uncertain;
  const int p = result->printed;
  const int q = result->queued;
  // For 10 labels: 10 printed is sent; 0 printed and 10 queued is queued; 4 printed and 0 queued
  // is stopped partway, shown as an error; 4 printed and 6 queued is partly queued.
  if (p == n) {
    self->status_ = StatusLine{QStringLiteral("sentTo"), {profile.name}, {}};
    self->tone_ = LabelStatusTone::ok;
  } else if (p == 0 && q == n) {
    self->status_ = StatusLine{QStringLiteral("queuedTo"), {profile.name}, {}};
    self->tone_ = LabelStatusTone::queued;
  } else if (q < 1) {
    self->status_ = StatusLine{QStringLiteral("partStopped"), {p, n}, {}};
    self->tone_ = LabelStatusTone::error;
  } else {
    self->status_ = StatusLine{QStringLiteral("partQueued"), {p, q, profile.name}, {}};
    self->tone_ = LabelStatusTone::queued;
  }
  self->rebuild();
}

void LabelPrintSheetModel::setBarcodeFirst(QQuickItem* context)
{
  if (busy_ || !setBarcodeShown()) return;
  setBarcodeTask(QPointer<LabelPrintSheetModel>(this), QPointer<QQuickItem>(context));
}

QCoro::Task<void> LabelPrintSheetModel::setBarcodeTask(QPointer<LabelPrintSheetModel> self, QPointer<QQuickItem> context)
{
  if (!self || self->items_.empty()) co_return;
  // Holds the row itself, so the saved barcode reaches the same item even if items_ changes during
  // the wait.
  const std::shared_ptr<LabelItem> first = self->items_.front();
  const QString ar = first->nameAr();
  const QString name = ar.isEmpty() ? first->nameEn() : ar;
  LabelSheetPorts& ports = self->ports_;
  const QString productId = first->productId;
  const QString current = first->barcode.value_or(QString());
  const std::optional<QString> saved = co_await ports.setBarcode(context, productId, name, current);
  if (!saved || !self || !self->attached_) co_return;
  // Going through change() refreshes the missing-barcode text, the chips and the preview along
  // with the new code.
  self->change([&] { first->barcode = *saved; });
}

void LabelPrintSheetModel::close()
{
  // The button does nothing during a run. Otherwise it only emits the request, and closing the
  // sheet is left to whoever receives the signal.
  if (busy_) return;
  emit closeRequested(printedOnce_);
}

}  // namespace vel

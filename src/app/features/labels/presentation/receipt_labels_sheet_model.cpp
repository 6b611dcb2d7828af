/*
 * Holds the state behind the receipt labels sheet: the loaded receipts, a copy of the open one
 * with its label counts, and flags for work in progress. User actions and finished tasks change
 * that state and then call rebuild(), which remakes both row lists and emits changed() so that QML
 * reads the properties again. Loading, code generation and printing are coroutines that go through
 * the ports, and each checks a QPointer to the model after waiting, because the sheet may have
 * closed meanwhile. start() comes first, since it connects the online flag, and detach() comes
 * before deletion.
 */
#include "features/labels/presentation/receipt_labels_sheet_model.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include <algorithm>

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/barcodes/label_strings.h"
#include "features/barcodes/presentation/product_barcode_ports.h"
#include "features/barcodes/product_barcode_repo.h"

namespace vel {

namespace {

QString receiptLabelText(const char* name, const QStringList& args = {})
{
  // Names are relative to the sheet's own group, so "title" looks up "receiptLabels.title".
  return translate(QStringLiteral("receiptLabels.") + QLatin1String(name), args);
}

// Day/month hour:minute in local time; receipts are days old, so no year.
QString receiptTimeText(const QDateTime& at) { return at.toLocalTime().toString(QStringLiteral("dd/MM HH:mm")); }

QString receiptFirstOf(const std::optional<QString>& a, const std::optional<QString>& b)
{
  // An empty string counts as missing, the same as no value.
  if (a && !a->isEmpty()) return *a;
  if (b && !b->isEmpty()) return *b;
  return {};
}

QString receiptLineName(const ReceiptLabelLine& line, bool arabic)
{
  // Falls back to the other language when the wanted name is empty, so the result is empty only if
  // both are.
  const QString& first = arabic ? line.nameAr : line.nameEn;
  return first.isEmpty() ? (arabic ? line.nameEn : line.nameAr) : first;
}

QString receiptLineUnit(const ReceiptLabelLine& line, bool arabic)
{
  const QString unit = arabic ? receiptFirstOf(line.unitAr, line.unitEn) : receiptFirstOf(line.unitEn, line.unitAr);
  if (!unit.isEmpty()) return unit;
  return receiptLabelText(line.isPack() ? "pack" : "piece");
}

const QString kReceiptJoin = QStringLiteral(" · ");

}  // namespace

void ReceiptLabelsOpener::open(QQuickItem* context)
{
  // The pointers are passed as parameters, not captured: the coroutine frame keeps its parameters,
  // while captures would die with this temporary lambda at the first suspension.
  [](QPointer<ReceiptLabelsOpener> self, QPointer<QQuickItem> at) -> QCoro::Task<void> {
    if (!self) co_return;
    // The task is dropped by the caller, so a failure has to be reported here or nobody would see
    // it.
    try {
      co_await self->show(at);
    } catch (...) {
      reportCaught(u"the receipt labels sheet");
    }
  }(this, context);
}

ReceiptLabelsSheetModel::ReceiptLabelsSheetModel(ReceiptLabelsPorts& ports, QPointer<QQuickItem> context,
                                                 QObject* parent)
    : QObject(parent),
      ports_(ports),
      context_(std::move(context)),
      receiptRows_([](const ReceiptCardRow& r) { return r.id; },
                   {{"receiptId", [](const ReceiptCardRow& r) { return QVariant(r.id); }},
                    {"title", [](const ReceiptCardRow& r) { return QVariant(r.title); }},
                    {"subtitle", [](const ReceiptCardRow& r) { return QVariant(r.subtitle); }},
                    {"printedLine", [](const ReceiptCardRow& r) { return QVariant(r.printedLine); }}},
                   this),
      lineRows_([](const ReceiptLineRow& r) { return r.key; },
                {{"lineKey", [](const ReceiptLineRow& r) { return QVariant(r.key); }},
                 {"linked", [](const ReceiptLineRow& r) { return QVariant(r.linked); }},
                 {"name", [](const ReceiptLineRow& r) { return QVariant(r.name); }},
                 {"detail", [](const ReceiptLineRow& r) { return QVariant(r.detail); }},
                 {"noBarcode", [](const ReceiptLineRow& r) { return QVariant(r.noBarcode); }},
                 {"generating", [](const ReceiptLineRow& r) { return QVariant(r.generating); }},
                 {"generateEnabled", [](const ReceiptLineRow& r) { return QVariant(r.generateEnabled); }},
                 {"count", [](const ReceiptLineRow& r) { return QVariant(r.count); }},
                 {"fieldText", [](const ReceiptLineRow& r) { return QVariant(r.fieldText); }}},
                this)
{
  // The rows hold text that is already translated, so a language change has to build them again.
  connect(&I18n::instance(), &I18n::revisionChanged, this, &ReceiptLabelsSheetModel::rebuild);
}

ReceiptLabelsSheetModel::~ReceiptLabelsSheetModel() = default;

bool ReceiptLabelsSheetModel::online() const { return ports_.barcodes().online(); }

QString ReceiptLabelsSheetModel::title() const
{
  const QString base = receiptLabelText("title");
  return open_ ? base + kReceiptJoin + open_->reference : base;
}

QString ReceiptLabelsSheetModel::problemText() const
{
  // Loaded receipts hide a later load error, and being offline now wins over the stored error.
  // Only two codes have their own text; the others read as loadFailed.
  if (receipts_ || loading_) return {};
  if (!online()) return receiptLabelText("offline");
  if (!error_) return {};
  if (*error_ == u"offline" || *error_ == u"noAccess") return receiptLabelText(error_->toUtf8().constData());
  return receiptLabelText("loadFailed");
}

bool ReceiptLabelsSheetModel::problemOffline() const { return !receipts_ && !loading_ && !online(); }

// An empty error_ also differs from "noAccess", so the button shows when the till went offline
// before any error was stored; retryEnabled() then keeps it disabled.
bool ReceiptLabelsSheetModel::showRetry() const { return !problemText().isEmpty() && error_ != u"noAccess"; }

bool ReceiptLabelsSheetModel::retryEnabled() const { return online() && !loading_; }

QString ReceiptLabelsSheetModel::printedNote() const
{
  if (!open_ || !printed_.contains(open_->id)) return {};
  return receiptLabelText("printedAt", {receiptTimeText(printed_.value(open_->id))});
}

bool ReceiptLabelsSheetModel::noneLinked() const
{
  // A receipt without lines also gives true here.
  return open_ && std::none_of(open_->lines.begin(), open_->lines.end(),
                               [](const ReceiptLabelLine& l) { return l.linked; });
}

int ReceiptLabelsSheetModel::countOf(const ReceiptLabelLine& line) const
{
  // A line without an entry counts as received: 12 received gives 12 labels until the cashier
  // changes it.
  return counts_.value(line.key(), line.receivedQty);
}

int ReceiptLabelsSheetModel::total() const
{
  // Lines not linked are left out: linked counts of 3 and 4 beside an unlinked 9 give 7.
  if (!open_) return 0;
  int sum = 0;
  for (const ReceiptLabelLine& l : open_->lines)
    if (l.linked) sum += countOf(l);
  return sum;
}

QString ReceiptLabelsSheetModel::cappedText() const { return LabelStrings::t(QStringLiteral("capped")); }

QString ReceiptLabelsSheetModel::printLabel() const
{
  return receiptLabelText("print") + kReceiptJoin + receiptLabelText("labelsN", {QString::number(total())});
}

void ReceiptLabelsSheetModel::start()
{
  // A second start() loads again but must not connect twice, or each online change would be
  // handled twice.
  if (!listening_) {
    listening_ = true;
    ProductBarcodePorts& barcodes = ports_.barcodes();
    connect(&barcodes, &ProductBarcodePorts::onlineChanged, this, [this] {
      if (!attached_) return;
      rebuild();
      // Coming back online loads only when nothing has loaded yet; receipts already on screen are
      // not fetched again.
      if (online() && !receipts_ && !loading_) load();
    });
  }
  load();
}

void ReceiptLabelsSheetModel::load()
{
  if (loading_ || !attached_) return;
  // Receipts loaded earlier stay in place here, so the sheet remains usable offline.
  if (!online()) {
    error_ = QStringLiteral("offline");
    rebuild();
    return;
  }
  loading_ = true;
  error_.reset();
  // The printed log is read before rebuild(), so the cards and the question before printing use
  // the stored state.
  printed_ = ReceiptLabelsPrintedLog::load(ports_.prefs(), Clock::now());
  rebuild();
  loadTask();
}

QCoro::Task<void> ReceiptLabelsSheetModel::loadTask()
{
  QPointer<ReceiptLabelsSheetModel> self(this);
  ReceiptLabelsPorts& ports = ports_;
  std::optional<std::vector<GoodsReceipt>> got;
  QString failure;
  try {
    got = co_await ports.recent();
  } catch (const ReceiptLabelsLoadError& e) {
    failure = e.code();
  } catch (...) {
    reportCaught(u"recent goods receipts");
    failure = QStringLiteral("loadFailed");
  }
  // Up to here only locals are used after the wait; members may be touched only once the model is
  // known to be alive.
  if (!self) co_return;
  loading_ = false;
  if (got) {
    receipts_ = std::move(*got);
    // open_ is a copy, so it is replaced by the fresh receipt with the same id, while counts and
    // typed texts stay. If the receipt is no longer in the list, the sheet returns to the list.
    if (open_) {
      const QString id = open_->id;
      auto it = std::find_if(receipts_->begin(), receipts_->end(), [&](const GoodsReceipt& r) { return r.id == id; });
      if (it != receipts_->end())
        open_ = *it;
      else
        open_.reset();
    }
  } else {
    error_ = failure;
  }
  rebuild();
}

void ReceiptLabelsSheetModel::openReceipt(const QString& id)
{
  if (!receipts_) return;
  auto it = std::find_if(receipts_->begin(), receipts_->end(), [&](const GoodsReceipt& r) { return r.id == id; });
  if (it == receipts_->end()) return;
  // Opening starts from the received quantities, even for the same receipt, so earlier edits are
  // dropped.
  counts_.clear();
  fieldTexts_.clear();
  for (const ReceiptLabelLine& l : it->lines)
    if (l.linked) counts_.insert(l.key(), l.receivedQty);
  open_ = *it;
  notice_.reset();
  rebuild();
}

void ReceiptLabelsSheetModel::back()
{
  open_.reset();
  notice_.reset();
  rebuild();
}

const ReceiptLabelLine* ReceiptLabelsSheetModel::lineOf(const QString& key) const
{
  if (!open_) return nullptr;
  // The pointer leads into open_ and is valid only until open_ is replaced or reset; copy the line
  // before any wait.
  for (const ReceiptLabelLine& l : open_->lines)
    if (l.key() == key) return &l;
  return nullptr;
}

void ReceiptLabelsSheetModel::setCount(const ReceiptLabelLine& line, int value, bool typed)
{
  // Only edits are clamped, not the starting quantity: a line received as 600 starts at 600, and
  // one step in either direction brings it to 500.
  const int held = std::clamp(value, 0, kMaxCount);
  counts_.insert(line.key(), held);
  notice_.reset();
  // Typed text is left alone so the field does not change under the cashier: "700" stays visible
  // while 500 is held. A step overwrites it with the held number.
  if (!typed) fieldTexts_.insert(line.key(), QString::number(held));
  rebuild();
}

void ReceiptLabelsSheetModel::step(const QString& key, int delta)
{
  if (const ReceiptLabelLine* line = lineOf(key)) setCount(*line, countOf(*line) + delta, false);
}

void ReceiptLabelsSheetModel::typeCount(const QString& key, const QString& text)
{
  const ReceiptLabelLine* line = lineOf(key);
  if (!line) return;
  // Stored before setCount(), which rebuilds the rows from it. Text that is not a number, or an
  // empty field, counts as 0.
  fieldTexts_.insert(key, text);
  setCount(*line, text.toInt(), true);
}

void ReceiptLabelsSheetModel::generate(const QString& key) { generateTask(key); }

QCoro::Task<void> ReceiptLabelsSheetModel::generateTask(QString key)
{
  const ReceiptLabelLine* found = lineOf(key);
  // A key already being generated is ignored, so a second tap asks for no second code.
  if (!found || generating_.contains(key)) co_return;
  // A copy, because open_ may change during the waits below.
  const ReceiptLabelLine line = *found;
  ProductBarcodePorts& barcodes = ports_.barcodes();
  if (!barcodes.online()) {
    notice_ = receiptLabelText("offlineGenerate");
    rebuild();
    co_return;
  }
  if (!barcodes.canEditProducts()) {
    notice_ = receiptLabelText("noPermission");
    rebuild();
    co_return;
  }
  if (!line.productId) co_return;
  QPointer<ReceiptLabelsSheetModel> self(this);
  // A line whose code is not the product's own goes to the barcode sheet instead. The reload
  // afterwards picks up what was changed there, unless this sheet has closed.
  if (!line.ownProductCode()) {
    ReceiptLabelsPorts& ports = ports_;
    QPointer<QQuickItem> at = context_;
    QString productId = *line.productId;
    QString name = line.nameAr.isEmpty() ? line.nameEn : line.nameAr;
    try {
      co_await ports.barcodeSheet(std::move(at), std::move(productId), std::move(name));
    } catch (...) {
      reportCaught(u"the receipt line's barcode sheet");
    }
    if (self && self->attached_) self->load();
    co_return;
  }
  generating_.insert(key);
  notice_.reset();
  rebuild();
  std::optional<QString> code;
  std::optional<QString> failure;
  try {
    QString productId = *line.productId;
    code = co_await barcodes.generateBarcode(std::move(productId));
  } catch (const ProductBarcodeError& e) {
    failure = receiptLabelText(e.text() == u"needsNet" ? "offlineGenerate" : "generateFailed");
  } catch (...) {
    reportCaught(u"a receipt line's generated code");
    failure = receiptLabelText("generateFailed");
  }
  if (!self) co_return;
  generating_.remove(key);
  if (code) {
    // The same product can stand on several lines and receipts, so each matching line gets the
    // code. Both receipts_ and the open_ copy need it, or going back and reopening would show the
    // old state.
    const auto fill = [&](GoodsReceipt& r) {
      for (ReceiptLabelLine& l : r.lines)
        if (l.productId == line.productId && l.ownProductCode()) l.barcode = *code;
    };
    if (receipts_)
      for (GoodsReceipt& r : *receipts_) fill(r);
    if (open_) fill(*open_);
  } else {
    notice_ = failure;
  }
  rebuild();
}

void ReceiptLabelsSheetModel::print() { printTask(); }

QCoro::Task<void> ReceiptLabelsSheetModel::printTask()
{
  // printing_ stays set through the question and the print, so a second call does nothing.
  if (!open_ || printing_) co_return;
  std::vector<std::shared_ptr<LabelItem>> items;
  // The items are built before any wait, so edits made during the question do not change what
  // prints. Counts of 3 and 0 give one item, for 3 labels.
  for (const ReceiptLabelLine& l : open_->lines)
    if (l.linked && l.productId && countOf(l) > 0) items.push_back(std::make_shared<LabelItem>(l.toLabel(countOf(l))));
  if (items.empty()) {
    notice_ = receiptLabelText("nothingToPrint");
    rebuild();
    co_return;
  }
  QPointer<ReceiptLabelsSheetModel> self(this);
  ReceiptLabelsPorts& ports = ports_;
  // Kept apart from open_, since the cashier may leave this receipt during the wait and the print
  // must be logged under the right one.
  const QString id = open_->id;
  printing_ = true;
  rebuild();
  bool printed = false;
  try {
    bool go = true;
    if (printed_.contains(id)) {
      // Named before the wait: g++ 12 mishandles such temporaries in it.
      QString title = receiptLabelText("title");
      QString message = receiptLabelText("printedBefore", {receiptTimeText(printed_.value(id))});
      QString again = receiptLabelText("printAgain");
      QString cancel = receiptLabelText("cancel");
      go = co_await ports.confirm(std::move(title), std::move(message), std::move(again), std::move(cancel));
    }
    // The model may have gone during the question; context_ can be read only if it still lives.
    if (go && self) {
      QPointer<QQuickItem> at = context_;
      printed = co_await ports.printLabels(std::move(at), std::move(items));
    }
  } catch (...) {
    reportCaught(u"the receipt's labels");
  }
  if (!self) co_return;
  printing_ = false;
  // A refusal or an exception leaves printed false, so only a finished print is logged and asked
  // about next time.
  if (printed) {
    printed_.insert(id, Clock::now());
    ReceiptLabelsPrintedLog::save(ports.prefs(), printed_);
  }
  rebuild();
}

// Covers the time until the model is deleted: load() then returns at once and online changes are
// ignored.
void ReceiptLabelsSheetModel::detach() { attached_ = false; }

void ReceiptLabelsSheetModel::rebuild()
{
  const bool arabic = I18n::instance().isArabic();
  std::vector<ReceiptCardRow> cards;
  if (receipts_) {
    for (const GoodsReceipt& r : *receipts_) {
      ReceiptCardRow card;
      card.id = r.id;
      QString supplier = arabic ? receiptFirstOf(r.supplierNameAr, r.supplierNameEn)
                                : receiptFirstOf(r.supplierNameEn, r.supplierNameAr);
      if (supplier.isEmpty()) supplier = receiptLabelText("noSupplier");
      card.title = supplier + kReceiptJoin + r.reference;
      QStringList parts;
      // The time and the receiver are optional and are left out of the joined line, so no empty
      // separators appear.
      if (r.receivedAt) parts << receiptTimeText(*r.receivedAt);
      parts << receiptLabelText("labelsN", {QString::number(r.printable())});
      if (r.receivedBy) parts << receiptLabelText("by", {*r.receivedBy});
      card.subtitle = parts.join(kReceiptJoin);
      if (printed_.contains(r.id)) card.printedLine = receiptLabelText("printedAt", {receiptTimeText(printed_.value(r.id))});
      cards.push_back(std::move(card));
    }
  }
  receiptRows_.replace(std::move(cards));

  std::vector<ReceiptLineRow> rows;
  if (open_) {
    const bool net = online();
    // Two passes put linked lines first and keep the receipt's order within each group: A
    // unlinked, B and C linked gives B, C, A.
    for (const bool linkedPass : {true, false}) {
      for (const ReceiptLabelLine& l : open_->lines) {
        if (l.linked != linkedPass) continue;
        ReceiptLineRow row;
        row.key = l.key();
        row.linked = l.linked;
        row.name = receiptLineName(l, arabic);
        // The other fields keep their defaults, so an unlinked row has count 0 and generating
        // disabled.
        if (!l.linked) {
          row.detail = receiptLabelText("notLinked");
          rows.push_back(std::move(row));
          continue;
        }
        const QString unit = receiptLineUnit(l, arabic);
        if (l.isPack()) row.name += kReceiptJoin + unit;
        QStringList parts{receiptLabelText("receivedN", {QString::number(l.receivedQty), unit})};
        // Whole prices drop the decimals: 5 reads "5", while 5.5 reads "5.50".
        if (l.price) parts << (l.price->isWhole() ? l.price->toFixed(0) : l.price->toFixed(2));
        if (l.hasBarcode()) parts << l.barcode->trimmed();
        row.detail = parts.join(kReceiptJoin);
        row.noBarcode = !l.hasBarcode();
        row.generating = generating_.contains(row.key);
        row.generateEnabled = !row.generating && net;
        row.count = countOf(l);
        // Typed text wins over the held count, even when it is empty; without any, the field shows
        // the count.
        row.fieldText = fieldTexts_.value(row.key, QString::number(row.count));
        rows.push_back(std::move(row));
      }
    }
  }
  lineRows_.replace(std::move(rows));
  // Raised after both lists are replaced, so whoever reacts to changed() finds rows and properties
  // in step.
  ++revision_;
  emit changed();
}

}  // namespace vel

/*
 * Holds the state of the main barcode field and decides what a scan, a save or a change of
 * connection does to the sheet. Text passes through fieldText into code_, save() checks it, and
 * runWrite sends it and ends in markSaved or in an error text. savedCode_ is the code the product
 * is known to have, and comparing it with code_ decides what the primary button does. Changes are
 * announced by changed(), which also rebuilds the rows of the lower lists.
 */
#include "features/barcodes/presentation/product_barcode_sheet_model.h"

#include <QCoroTask>

#include "core/observability/report_caught.h"
#include "features/barcodes/label_strings.h"
#include "features/barcodes/presentation/product_barcode_ports.h"
#include "features/barcodes/product_barcode_repo.h"

namespace vel {

// The current barcode counts as already saved, so savedCode_ starts as a copy of code_; this
// relies on code_ being declared first. Each row list gets a function for the row's key and then
// the roles by name. Nothing is read here: shown() starts that.
ProductBarcodeSheetModel::ProductBarcodeSheetModel(ProductBarcodePorts& till, SellUnitCodeIndex& index,
                                                   QString productId, QString productName, QString currentBarcode,
                                                   bool canPrint, QObject* parent)
    : QObject(parent),
      till_(till),
      index_(index),
      productId_(std::move(productId)),
      productName_(std::move(productName)),
      canPrint_(canPrint),
      code_(currentBarcode.trimmed()),
      savedCode_(code_),
      aliasRows_([](const BarcodeAliasRow& r) { return r.aliasId; },
                 {{"aliasId", [](const BarcodeAliasRow& r) { return QVariant(r.aliasId); }},
                  {"code", [](const BarcodeAliasRow& r) { return QVariant(r.code); }},
                  {"tag", [](const BarcodeAliasRow& r) { return QVariant(r.tag); }},
                  {"removing", [](const BarcodeAliasRow& r) { return QVariant(r.removing); }},
                  {"removeEnabled", [](const BarcodeAliasRow& r) { return QVariant(r.removeEnabled); }}}),
      warningRows_([](const BarcodeWarningRow& r) { return r.key; },
                   {{"text", [](const BarcodeWarningRow& r) { return QVariant(r.text); }}}),
      packRows_([](const BarcodePackRow& r) { return r.packId; },
                {{"packId", [](const BarcodePackRow& r) { return QVariant(r.packId); }},
                 {"title", [](const BarcodePackRow& r) { return QVariant(r.title); }},
                 {"code", [](const BarcodePackRow& r) { return QVariant(r.code); }},
                 {"inactive", [](const BarcodePackRow& r) { return QVariant(r.inactive); }},
                 {"savedTick", [](const BarcodePackRow& r) { return QVariant(r.savedTick); }},
                 {"editorOpen", [](const BarcodePackRow& r) { return QVariant(r.editorOpen); }},
                 {"editLabel", [](const BarcodePackRow& r) { return QVariant(r.editLabel); }},
                 {"editEnabled", [](const BarcodePackRow& r) { return QVariant(r.editEnabled); }}})
{
  // The rows read the same state as the properties (and the online flag).
  connect(this, &ProductBarcodeSheetModel::changed, this, &ProductBarcodeSheetModel::refreshRows);
  // changed() goes out in both directions, because the notice and the enabled buttons depend on
  // the connection. Coming online then reads only the lists that have not been read yet.
  connect(&till_, &ProductBarcodePorts::onlineChanged, this, [this] {
    if (detached_) return;
    emit changed();
    if (!online()) return;
    if (!aliasesLoaded_) loadAliases();
    if (!packsLoaded_) loadPacks();
  });
}

ProductBarcodeSheetModel::~ProductBarcodeSheetModel() = default;

QString ProductBarcodeSheetModel::t(const QString& key) const { return LabelStrings::t(key); }

QString ProductBarcodeSheetModel::title() const { return t(QStringLiteral("barcode")) + QStringLiteral(" · ") + productName_; }

QString ProductBarcodeSheetModel::hint() const
{
  return t(scanned_ ? QStringLiteral("listening") : QStringLiteral("barcodeHint"));
}

// Drops characters rather than refusing the text: "AB 12/3" becomes "AB123". The limit of 64
// counts the characters kept, not those dropped.
QString ProductBarcodeSheetModel::fieldText(const QString& text)
{
  QString out;
  for (const QChar c : text) {
    if (out.size() >= 64) break;
    const char16_t u = c.unicode();
    const bool kept = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' ||
                      u == u'.' || u == u'_';
    if (kept) out += c;
  }
  return out;
}

void ProductBarcodeSheetModel::setCode(const QString& v)
{
  const QString kept = fieldText(v);
  if (kept == code_ && error_.isEmpty() && !saved_) {
    // The field may still show what was dropped: redraw it from the model.
    if (kept != v) emit changed();
    return;
  }
  code_ = kept;
  error_.clear();
  // An edit takes back the saved state, so the primary button returns to "save".
  saved_ = false;
  emit changed();
}

bool ProductBarcodeSheetModel::canEdit() const { return till_.canEditProducts(); }
bool ProductBarcodeSheetModel::online() const { return till_.online(); }

QString ProductBarcodeSheetModel::notice() const
{
  if (canEdit() && online()) return {};
  // Missing permission comes before a missing connection, as going online would not help such a
  // user.
  return t(canEdit() ? QStringLiteral("needsNet") : QStringLiteral("noPermission"));
}

QString ProductBarcodeSheetModel::noticeIcon() const { return online() ? QStringLiteral("lock") : QStringLiteral("cloud_off"); }

QString ProductBarcodeSheetModel::primary() const
{
  // After "123" is saved the button prints or closes; once the field reads "1234" it saves again.
  // An empty saved code never counts as settled.
  const bool settled = saved_ && code_.trimmed() == savedCode_ && !savedCode_.isEmpty();
  if (!settled) return QStringLiteral("save");
  return canPrint_ ? QStringLiteral("print") : QStringLiteral("done");
}

bool ProductBarcodeSheetModel::primaryEnabled() const
{
  // Printing and closing need neither a connection nor the permission, so they are never disabled.
  if (primary() != u"save") return true;
  return canSave() && !code_.trimmed().isEmpty();
}

void ProductBarcodeSheetModel::runPrimary()
{
  const QString which = primary();
  if (which == u"save") save();
  else emit closeRequested(which == u"print");
}

// A scan replaces what the field held, so scanning twice leaves one code and not two joined
// together.
void ProductBarcodeSheetModel::scanned(const QString& code)
{
  const QString text = code.trimmed();
  if (text.isEmpty() || detached_) return;
  // Into exactly one field: the open pack editor, else the extra-barcode
  // form, else the main barcode.
  if (!openPackId_.isEmpty()) {
    packInput_ = fieldText(text);
    packError_.clear();
    emit changed();
    return;
  }
  if (aliasFormOpen_) {
    aliasInput_ = fieldText(text);
    aliasError_.clear();
    emit changed();
    return;
  }
  code_ = fieldText(text);
  error_.clear();
  scanned_ = true;
  saved_ = false;
  emit changed();
}

void ProductBarcodeSheetModel::detach() { detached_ = true; }

// Turns a failure into the text shown. "taken:" has six characters, so "taken:Milk" names Milk as
// the owner; a text without a known form is shown as it came.
QString ProductBarcodeSheetModel::say(const QString& failure) const
{
  if (failure == u"needsNet") return t(QStringLiteral("needsNet"));
  if (failure.startsWith(u"taken:")) return LabelStrings::t(QStringLiteral("barcodeTaken"), failure.mid(6));
  return failure;
}

// Sets the whole saved state before the one signal, so no reader sees half of it. code_ is set as
// well, which brings a code made by the back end into the field.
void ProductBarcodeSheetModel::markSaved(const QString& code)
{
  result_ = code;
  saving_ = false;
  error_.clear();
  scanned_ = false;
  saved_ = true;
  savedCode_ = code;
  code_ = code;
  emit changed();
}

void ProductBarcodeSheetModel::save()
{
  if (saving_ || !canSave()) return;
  const QString text = code_.trimmed();
  if (text.isEmpty()) return;
  // The product already has this code, so it shows as saved without a call.
  if (text == savedCode_) {
    saved_ = true;
    emit changed();
    return;
  }
  if (!isValidProductBarcode(text)) {
    error_ = t(QStringLiteral("invalid"));
    emit changed();
    return;
  }
  saving_ = true;
  error_.clear();
  emit changed();
  runWrite(this, text);
}

void ProductBarcodeSheetModel::generate()
{
  // canGenerate() requires that no code is saved yet, so a made code never replaces an existing
  // one.
  if (saving_ || !canGenerate()) return;
  saving_ = true;
  error_.clear();
  emit changed();
  runWrite(this, std::nullopt);
}

// Serves both save() and generate(), which have set saving_ beforehand; each way out with the
// sheet still open clears it. Closing the sheet does not stop the call, only its answer is
// dropped.
QCoro::Task<void> ProductBarcodeSheetModel::runWrite(QPointer<ProductBarcodeSheetModel> self, std::optional<QString> code)
{
  ProductBarcodePorts* till = &self->till_;
  const QString productId = self->productId_;
  QString failure;
  try {
    // With a code it is saved; without one the back end makes it.
    QString saved;
    if (code) {
      co_await till->saveBarcode(productId, *code);
      saved = *code;
    } else {
      saved = co_await till->generateBarcode(productId);
    }
    if (!self || self->detached_) co_return;
    self->markSaved(saved);
    co_return;
  } catch (const ProductBarcodeError& e) {
    failure = e.text();
  } catch (...) {
    // Only unexpected errors are reported; a ProductBarcodeError is an ordinary refusal and is
    // just shown.
    reportCaught(u"writing a product's barcode");
    failure = QStringLiteral("error");
  }
  if (!self || self->detached_) co_return;
  self->saving_ = false;
  self->error_ = self->say(failure);
  emit self->changed();
}

}  // namespace vel

// The product barcode sheet's two lower sections: the product's extra
// barcodes and the barcodes of its packs. Both lists are read once the back
// end is reachable; every change is written at once. After each wait the
// sheet checks it is still open before it changes anything, except that a
// saved pack code always reaches the offline code index, so it scans even
// when the sheet was closed meanwhile.
#include "features/barcodes/presentation/product_barcode_sheet_model.h"

#include <QCoroTask>

#include <cmath>

#include "core/observability/report_caught.h"
#include "features/barcodes/label_strings.h"
#include "features/barcodes/presentation/product_barcode_ports.h"
#include "features/barcodes/product_barcode_repo.h"

namespace vel {
namespace {

using SectionJson = nlohmann::ordered_json;

// Put in front of codes and factors so that they keep their left-to-right order inside Arabic
// text; it has no width of its own on screen.
constexpr QChar kLeftToRight(0x200E);

// A member as plain text whatever JSON type it came in: the string "12" and the number 12 both
// give 12, so ids compare equal either way. A string comes without its quotes, and null or a
// missing member gives an empty text.
QString sectionJsonText(const SectionJson& v)
{
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_null()) return {};
  return QString::fromStdString(v.dump());
}

// Answers a shared null value when `obj` is no object or lacks the key, so callers can chain
// without checks. It is a reference into `obj` or to the static, so it must not be used after
// `obj` changes.
const SectionJson& sectionMember(const SectionJson& obj, const char* key)
{
  static const SectionJson none;
  if (!obj.is_object()) return none;
  const auto it = obj.find(key);
  return it == obj.end() ? none : *it;
}

QString aliasKindLabel(const QString& kind)
{
  if (kind == u"internal") return LabelStrings::t(QStringLiteral("kindInternal"));
  if (kind == u"supplier") return LabelStrings::t(QStringLiteral("kindSupplier"));
  return LabelStrings::t(QStringLiteral("kindManufacturer"));
}

// Only an explicit false or a numeric 0 makes a pack inactive. The number needs its own test
// because the JSON library does not hold 0 equal to false; a missing or null "is_active" counts as
// active.
bool packInactive(const SectionJson& pack)
{
  const SectionJson& active = sectionMember(pack, "is_active");
  return active == false || (active.is_number() && active == 0);
}

}  // namespace

QString ProductBarcodeSheetModel::packCode(const SectionJson& pack)
{
  return sectionJsonText(sectionMember(pack, "barcode")).trimmed();
}

QString ProductBarcodeSheetModel::packName(const SectionJson& pack)
{
  const QString ar = sectionJsonText(sectionMember(pack, "name_ar")).trimmed();
  const QString en = sectionJsonText(sectionMember(pack, "name_en")).trimmed();
  if (LabelStrings::arabic()) return ar.isEmpty() ? en : ar;
  return en.isEmpty() ? ar : en;
}

// Takes the factor as a number or as numeric text; anything else, or an infinite value, gives an
// empty text and refreshRows leaves the "×" part out.
QString ProductBarcodeSheetModel::packFactorText(const SectionJson& pack)
{
  const SectionJson& factor = sectionMember(pack, "factor");
  double value = 0;
  if (factor.is_number()) {
    value = factor.get<double>();
  } else {
    bool ok = false;
    value = sectionJsonText(factor).trimmed().toDouble(&ok);
    if (!ok) return {};
  }
  if (!std::isfinite(value)) return {};
  // Whole values leave here, before zeros are trimmed, so 10 stays "10".
  if (value == std::floor(value)) return QString::number(value, 'f', 0);
  // Two decimals at most, then the idle zeros go: 2.5 becomes "2.50" and then "2.5". A value such
  // as 2.999 rounds to "3.00", is trimmed to "3." and needs the last step to lose its point.
  QString text = QString::number(value, 'f', 2);
  while (text.endsWith(u'0')) text.chop(1);
  if (text.endsWith(u'.')) text.chop(1);
  return text;
}

// The pointer leads into packs_ and is good only until that list is replaced, so it must not be
// kept across a wait. Null when no pack has the id, as after a reload that no longer brings it.
const SectionJson* ProductBarcodeSheetModel::packOf(const QString& packId) const
{
  for (const SectionJson& p : packs_)
    if (sectionJsonText(sectionMember(p, "id")) == packId) return &p;
  return nullptr;
}

QString ProductBarcodeSheetModel::aliasesEmptyText() const
{
  return t(aliasesLoaded_ ? QStringLiteral("aliasesNone") : QStringLiteral("needsNet"));
}

QString ProductBarcodeSheetModel::packFieldLabel() const
{
  const SectionJson* pack = packOf(openPackId_);
  return LabelStrings::t(QStringLiteral("packField"), pack ? packName(*pack) : QString());
}

// A code is made only for a pack without one. An open pack that is no longer in the list counts as
// having none.
bool ProductBarcodeSheetModel::packGenerateEnabled() const
{
  const SectionJson* pack = packOf(openPackId_);
  return canPack() && !packSaving_ && !openPackId_.isEmpty() && (!pack || packCode(*pack).isEmpty());
}

// Runs on every changed(), through the connection made in the constructor, and rebuilds all three
// row lists from the state. Code that alters what a row shows therefore has to emit changed()
// afterwards.
void ProductBarcodeSheetModel::refreshRows()
{
  std::vector<BarcodeAliasRow> aliases;
  // While one removal runs, its own row shows as removing and the remove buttons of all rows are
  // off, in step with the check in removeAlias.
  for (const ProductBarcodeAlias& a : aliases_)
    aliases.push_back({a.id, kLeftToRight + a.barcode, aliasKindLabel(a.kind), removingAliasId_ == a.id,
                       canAlias() && removingAliasId_.isEmpty()});
  aliasRows_.replace(std::move(aliases));

  std::vector<BarcodeWarningRow> warnings;
  // Warnings have no id of their own, so their position serves as the row key.
  for (int i = 0; i < aliasWarnings_.size(); ++i) warnings.push_back({QString::number(i), aliasWarnings_.at(i)});
  warningRows_.replace(std::move(warnings));

  std::vector<BarcodePackRow> packs;
  for (const SectionJson& p : packs_) {
    BarcodePackRow row;
    row.packId = sectionJsonText(sectionMember(p, "id"));
    const QString factor = packFactorText(p);
    row.title = packName(p);
    if (!factor.isEmpty()) row.title += QStringLiteral(" · ") + kLeftToRight + QStringLiteral("× ") + factor;
    const QString code = packCode(p);
    if (!code.isEmpty()) row.code = kLeftToRight + code;
    row.inactive = packInactive(p);
    row.editorOpen = openPackId_ == row.packId;
    // The tick belongs to the last pack saved and gives way to the editor while that is open.
    row.savedTick = lastSavedPackId_ == row.packId && !row.editorOpen;
    row.editLabel = t(code.isEmpty() ? QStringLiteral("packSet") : QStringLiteral("packChange"));
    row.editEnabled = canPack() && !packSaving_;
    packs.push_back(row);
  }
  packRows_.replace(std::move(packs));
}

// Offline, both calls return without doing anything; the onlineChanged handler then reads the
// lists once the connection is back.
void ProductBarcodeSheetModel::shown()
{
  if (detached_) return;
  loadAliases();
  loadPacks();
}

// ---- extra barcodes ------------------------------------------------------------

void ProductBarcodeSheetModel::setAliasInput(const QString& v)
{
  const QString kept = fieldText(v);
  if (kept == aliasInput_ && aliasError_.isEmpty()) {
    // The filter dropped something but the stored text is the same, as when a space is typed after
    // "123": the signal makes the field show the model's text again.
    if (kept != v) emit changed();
    return;
  }
  aliasInput_ = kept;
  aliasError_.clear();
  emit changed();
}

void ProductBarcodeSheetModel::setAliasKind(const QString& kind)
{
  // The kind stays fixed during a save, so the form keeps showing the kind that was sent.
  if (aliasSaving_ || kind == aliasKind_) return;
  aliasKind_ = kind;
  emit changed();
}

void ProductBarcodeSheetModel::loadAliases()
{
  // The loading flag keeps a second read from starting beside the first; runLoadAliases clears it
  // on success and failure alike.
  if (detached_ || !online() || aliasesLoading_) return;
  aliasesLoading_ = true;
  aliasesLoadError_.clear();
  emit changed();
  runLoadAliases(this);
}

// Static, with a guarded pointer, because the model may be deleted during the wait. The port and
// the product id are therefore taken before it, and `self` is tested again after it. The other
// run… coroutines follow the same pattern.
QCoro::Task<void> ProductBarcodeSheetModel::runLoadAliases(QPointer<ProductBarcodeSheetModel> self)
{
  ProductBarcodePorts* till = &self->till_;
  const QString productId = self->productId_;
  // Stays unset when the read fails, which tells a failure from a product that has no extra
  // barcodes. On failure aliases_ and aliasesLoaded_ are left alone, so a list read earlier stays
  // on screen beside the error.
  std::optional<std::vector<ProductBarcodeAlias>> list;
  try {
    list = co_await till->aliases(productId);
  } catch (const ProductBarcodeError&) {
  } catch (...) {
    reportCaught(u"reading a product's extra barcodes");
  }
  if (!self || !self->open()) co_return;
  self->aliasesLoading_ = false;
  if (list) {
    self->aliases_ = std::move(*list);
    self->aliasesLoaded_ = true;
  } else {
    self->aliasesLoadError_ = self->t(QStringLiteral("aliasLoadFailed"));
  }
  emit self->changed();
}

void ProductBarcodeSheetModel::openAliasForm()
{
  if (detached_ || !canOpenAliasForm()) return;
  aliasFormOpen_ = true;
  aliasError_.clear();
  aliasWarnings_.clear();
  // The form and the pack editor are never open together, since a scan must have one field to go
  // to; openPack closes the form in the same way.
  openPackId_.clear();
  packError_.clear();
  packInput_.clear();
  emit changed();
}

void ProductBarcodeSheetModel::closeAliasForm()
{
  // Not while a save is under way: its outcome, and a possible error text, still belong in the
  // form.
  if (aliasSaving_) return;
  aliasFormOpen_ = false;
  aliasError_.clear();
  aliasInput_.clear();
  emit changed();
}

void ProductBarcodeSheetModel::addAlias()
{
  if (detached_ || !canAlias()) return;
  const QString code = aliasInput_.trimmed();
  if (code.isEmpty() || aliasSaving_) return;
  if (!isValidProductBarcode(code)) {
    aliasError_ = t(QStringLiteral("invalid"));
    emit changed();
    return;
  }
  // Compared with the main barcode and the extra ones only; a code held by one of the packs is
  // still sent and left to the back end to judge.
  bool known = code == savedCode_;
  for (const ProductBarcodeAlias& a : aliases_) known = known || a.barcode == code;
  if (known) {
    // Already the product's: nothing to send.
    aliasFormOpen_ = false;
    aliasInput_.clear();
    emit changed();
    return;
  }
  aliasSaving_ = true;
  aliasError_.clear();
  aliasWarnings_.clear();
  emit changed();
  // Code and kind are handed over as copies, so later typing or scanning cannot alter what is
  // being sent.
  runAddAlias(this, code, aliasKind_);
}

QCoro::Task<void> ProductBarcodeSheetModel::runAddAlias(QPointer<ProductBarcodeSheetModel> self, QString code,
                                                        QString kind)
{
  ProductBarcodePorts* till = &self->till_;
  const QString productId = self->productId_;
  QString failure;
  AliasAddResult added;
  try {
    added = co_await till->addAlias(productId, code, kind);
    // The answer to the add may come without the new list; then it is read separately, because the
    // success branch below takes `added.list` as set.
    if (!added.list) added.list = co_await till->aliases(productId);
  } catch (const ProductBarcodeError& e) {
    failure = e.text();
  } catch (...) {
    reportCaught(u"adding a product's extra barcode");
    failure = QStringLiteral("error");
  }
  if (!self || !self->open()) co_return;
  self->aliasSaving_ = false;
  if (failure.isEmpty()) {
    self->aliases_ = std::move(*added.list);
    self->aliasWarnings_ = added.warnings;
    self->aliasFormOpen_ = false;
    self->aliasInput_.clear();
  } else {
    // The form stays open with its text, so the user can correct the code or send it again.
    self->aliasError_ = self->say(failure);
  }
  emit self->changed();
}

void ProductBarcodeSheetModel::removeAlias(const QString& aliasId)
{
  // One removal at a time: removingAliasId_ is both the lock and the mark of the row concerned.
  if (detached_ || !canAlias() || !removingAliasId_.isEmpty() || aliasId.isEmpty()) return;
  removingAliasId_ = aliasId;
  aliasError_.clear();
  emit changed();
  runRemoveAlias(this, aliasId);
}

QCoro::Task<void> ProductBarcodeSheetModel::runRemoveAlias(QPointer<ProductBarcodeSheetModel> self, QString aliasId)
{
  ProductBarcodePorts* till = &self->till_;
  const QString productId = self->productId_;
  QString failure;
  std::vector<ProductBarcodeAlias> list;
  try {
    co_await till->removeAlias(productId, aliasId);
    // The rows are taken from a fresh read, not by striking the entry from the local list.
    list = co_await till->aliases(productId);
  } catch (const ProductBarcodeError& e) {
    failure = e.text();
  } catch (...) {
    reportCaught(u"removing a product's extra barcode");
    failure = QStringLiteral("error");
  }
  if (!self || !self->open()) co_return;
  self->removingAliasId_.clear();
  if (failure.isEmpty()) {
    self->aliases_ = std::move(list);
    self->aliasWarnings_.clear();
  } else {
    self->aliasError_ = self->say(failure);
  }
  emit self->changed();
}

// ---- packs -------------------------------------------------------------------

void ProductBarcodeSheetModel::setPackInput(const QString& v)
{
  const QString kept = fieldText(v);
  if (kept == packInput_ && packError_.isEmpty()) {
    if (kept != v) emit changed();
    return;
  }
  packInput_ = kept;
  packError_.clear();
  emit changed();
}

void ProductBarcodeSheetModel::loadPacks()
{
  if (detached_ || !online() || packsLoading_) return;
  packsLoading_ = true;
  packsLoadError_.clear();
  emit changed();
  runLoadPacks(this);
}

QCoro::Task<void> ProductBarcodeSheetModel::runLoadPacks(QPointer<ProductBarcodeSheetModel> self)
{
  ProductBarcodePorts* till = &self->till_;
  const QString productId = self->productId_;
  std::optional<std::vector<SectionJson>> list;
  try {
    list = co_await till->packs(productId);
  } catch (const ProductBarcodeError&) {
  } catch (...) {
    reportCaught(u"reading a product's packs");
  }
  if (!self || !self->open()) co_return;
  self->packsLoading_ = false;
  if (list) {
    self->packs_ = std::move(*list);
    self->packsLoaded_ = true;
  } else {
    self->packsLoadError_ = self->t(QStringLiteral("packsLoadFailed"));
  }
  emit self->changed();
}

void ProductBarcodeSheetModel::openPack(const QString& packId)
{
  // Looked up first because the editor starts with the code the pack has now; an unknown id opens
  // nothing.
  const SectionJson* pack = packOf(packId);
  if (detached_ || !pack || !canPack() || packSaving_) return;
  openPackId_ = packId;
  packInput_ = packCode(*pack);
  packError_.clear();
  // The tick of an earlier save goes as soon as any pack is opened.
  lastSavedPackId_.clear();
  aliasFormOpen_ = false;
  aliasInput_.clear();
  aliasError_.clear();
  emit changed();
}

void ProductBarcodeSheetModel::closePack()
{
  // openPackId_ must hold until the save is answered, since a refusal is shown in the open editor.
  if (packSaving_) return;
  openPackId_.clear();
  packError_.clear();
  packInput_.clear();
  emit changed();
}

// Looks at the main barcode, then the extra ones, then the packs, and the first match names the
// owner. The pack being edited is skipped, so its own code is no clash. `code` must not be empty,
// or it would match a product without a main barcode; savePack turns an empty one away first.
std::optional<QString> ProductBarcodeSheetModel::localOwner(const QString& code, const QString& packId) const
{
  if (code == savedCode_) return productName_;
  for (const ProductBarcodeAlias& a : aliases_)
    if (a.barcode == code) return productName_;
  for (const SectionJson& p : packs_)
    if (sectionJsonText(sectionMember(p, "id")) != packId && packCode(p) == code) return packName(p);
  return std::nullopt;
}

void ProductBarcodeSheetModel::savePack(bool generate)
{
  if (detached_ || openPackId_.isEmpty() || packSaving_ || !canPack()) return;
  // Stands in for an open pack that a reload has removed: it has no code, so the save still goes
  // out and the back end answers for the missing pack.
  static const SectionJson gone = SectionJson::object();
  const SectionJson* found = packOf(openPackId_);
  const SectionJson& pack = found ? *found : gone;
  const QString code = generate ? internalPackBarcode() : packInput_.trimmed();
  if (code.isEmpty()) return;
  // The code is unchanged, so the editor closes without a call.
  if (!generate && code == packCode(pack)) {
    closePack();
    return;
  }
  if (!isValidProductBarcode(code)) {
    packError_ = t(QStringLiteral("invalid"));
    emit changed();
    return;
  }
  // A typed code that clashes is refused at once with the owner's name. A made one is not checked
  // here, because runSavePack checks it and can draw another.
  if (!generate) {
    if (const std::optional<QString> owner = localOwner(code, openPackId_)) {
      packError_ = LabelStrings::t(QStringLiteral("barcodeTaken"), *owner);
      emit changed();
      return;
    }
  }
  packSaving_ = true;
  packError_.clear();
  emit changed();
  runSavePack(this, openPackId_, code, generate);
}

// Each round checks a made code against the sheet, sends it and leaves on success. A clash, found
// here or by the back end, ends the round as `taken`; only then is a new code drawn. `drawn` runs
// 0, 1, 2, so a made code gets three tries and a typed one a single try.
QCoro::Task<void> ProductBarcodeSheetModel::runSavePack(QPointer<ProductBarcodeSheetModel> self, QString packId,
                                                        QString code, bool generate)
{
  ProductBarcodePorts* till = &self->till_;
  SellUnitCodeIndex* index = &self->index_;
  const QString productId = self->productId_;
  QString failure;
  bool taken = false;
  for (int drawn = 0;; ++drawn) {
    failure.clear();
    taken = false;
    try {
      if (generate) {
        // localOwner reads the model, and from the second round on there has been a wait in which
        // it may have gone.
        if (!self || !self->open()) co_return;
        // Drawn by the till itself: it may already be a code of this sheet.
        if (const std::optional<QString> owner = self->localOwner(code, packId))
          throw PackBarcodeTaken(LabelStrings::t(QStringLiteral("barcodeTaken"), *owner));
      }
      std::vector<SectionJson> units = co_await till->savePackBarcode(productId, packId, code);
      SectionJson list = SectionJson::array();
      // Copied into one JSON array, the form the index takes, before `units` is moved into packs_
      // below.
      for (const SectionJson& u : units) list.push_back(u);
      index->patchSellUnits(productId, list);
      if (!self || !self->open()) co_return;
      self->packs_ = std::move(units);
      self->packSaving_ = false;
      self->openPackId_.clear();
      self->packInput_.clear();
      // Set together with clearing openPackId_, as refreshRows shows the tick only on a row whose
      // editor is closed.
      self->lastSavedPackId_ = packId;
      emit self->changed();
      co_return;
    } catch (const PackBarcodeTaken& e) {
      failure = e.message();
      taken = true;
    } catch (const ProductBarcodeError& e) {
      failure = e.text();
    } catch (...) {
      reportCaught(u"saving a pack's barcode");
      failure = QStringLiteral("error");
    }
    // A made code someone has: two more draws before the refusal shows.
    if (!(taken && generate && drawn < 2)) break;
    code = internalPackBarcode();
  }
  if (!self || !self->open()) co_return;
  self->packSaving_ = false;
  const bool packGone = !taken && failure == u"packGone";
  // A clash already carries its readable message, while other failures go through say() to be put
  // into words.
  self->packError_ = packGone ? self->t(QStringLiteral("packGone")) : taken ? failure : self->say(failure);
  emit self->changed();
  // Read again last, so the list drops the missing pack; loadPacks leaves packError_ as it is.
  if (packGone) self->loadPacks();
}

}  // namespace vel

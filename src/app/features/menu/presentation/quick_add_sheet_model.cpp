/*
 * Keeps the form of the quick add sheet and carries out its save. save() checks the fields and
 * starts runSave, which gets a category (through ensureCategory if none is set), creates the
 * product and reloads the catalog. saving_ bars a second save until fail() or the add-another path
 * clears it. Both coroutines are static and hold the model by QPointer, because it can be deleted
 * during any wait; they test the pointer after each co_await before touching a member.
 */
#include "features/menu/presentation/quick_add_sheet_model.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/network/http_types.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "core/utils/uuid_v4.h"
#include "core/widgets/notices/app_notice.h"
#include "features/menu/data/quick_add_repo.h"
#include "features/menu/presentation/quick_add_ports.h"

namespace vel {
namespace {

// No value gives no arguments, a list gives one per element, anything else a single one: 3 becomes
// "3", and [2, 5] becomes "2", "5". A string is kept out of the list branch so that it stays one
// argument.
QStringList quickAddArgs(const QVariant& args)
{
  QStringList out;
  if (!args.isValid() || args.isNull()) return out;
  if (args.canConvert<QVariantList>() && args.typeId() != QMetaType::QString)
    for (const QVariant& v : args.toList()) out << v.toString();
  else
    out << args.toString();
  return out;
}

}  // namespace

QuickAddSheetModel::QuickAddSheetModel(QuickAddPorts& till, QQuickItem* context, QObject* parent)
    : QObject(parent),
      till_(till),
      context_(context),
      arabic_(QuickAddRules::arabicTexts()),
      categoryRows_([](const QuickAddCategoryRow& r) { return r.categoryId; },
                    {{"categoryId", [](const QuickAddCategoryRow& r) { return QVariant(r.categoryId); }},
                     {"label", [](const QuickAddCategoryRow& r) { return QVariant(r.label); }}})
{
  // The categories are read once here, so a later catalog reload does not change the sheet's list.
  // The rows are built in the order of choices_, which lets categoryIndex() serve as the row's
  // index.
  choices_ = QuickAddRules::choices(till_.categories());
  categoryId_ = QuickAddRules::startCategory(choices_, till_.selectedCategoryId());
  std::vector<QuickAddCategoryRow> rows;
  for (const QuickAddCategory& c : choices_) rows.push_back({c.id, QuickAddRules::categoryLabel(c, arabic_)});
  categoryRows_.replace(rows);
}

QuickAddSheetModel::~QuickAddSheetModel() = default;

QString QuickAddSheetModel::t(const QString& key, const QVariant& args) const
{
  return translateOnScreen(arabic_, key, quickAddArgs(args));
}

void QuickAddSheetModel::setName(const QString& v)
{
  // The first call goes through even with an unchanged value: setting "" on a fresh field marks it
  // touched and brings up its error. After that, equal values return without a signal.
  if (v == name_ && nameTouched_) return;
  name_ = v;
  nameTouched_ = true;
  emit changed();
}

void QuickAddSheetModel::setPrice(const QString& v)
{
  if (v == price_ && priceTouched_) return;
  price_ = v;
  priceTouched_ = true;
  emit changed();
}

void QuickAddSheetModel::setCategoryId(const QString& v)
{
  // The category is locked while a save runs. An id that is not among the choices is ignored
  // below.
  if (saving_ || v == categoryId()) return;
  for (const QuickAddCategory& c : choices_)
    if (c.id == v) {
      categoryId_ = v;
      emit changed();
    }
}

int QuickAddSheetModel::categoryIndex() const
{
  for (size_t i = 0; i < choices_.size(); ++i)
    if (categoryId_ && choices_[i].id == *categoryId_) return int(i);
  // Also the result after ensureCategory stores a new id, as choices_ is not extended with it.
  return -1;
}

QString QuickAddSheetModel::nameError() const
{
  if (!nameTouched_ || !name_.trimmed().isEmpty()) return {};
  return t(QStringLiteral("quickAdd.sheet.nameMissing"));
}

QString QuickAddSheetModel::priceError() const
{
  if (!priceTouched_ || QuickAddRules::price(price_)) return {};
  return t(QStringLiteral("quickAdd.sheet.priceMissing"));
}

void QuickAddSheetModel::save(bool addAnother)
{
  if (saving_) return;
  // Both fields are marked before the check, so one press on Save shows both errors.
  nameTouched_ = priceTouched_ = true;
  if (name_.trimmed().isEmpty() || !QuickAddRules::price(price_)) {
    emit changed();
    return;
  }
  saving_ = true;
  error_.clear();
  emit changed();
  // The task is not kept: a QCoro task starts at once and goes on without its handle. saving_ is
  // therefore set before this call.
  runSave(QPointer<QuickAddSheetModel>(this), addAnother);
}

void QuickAddSheetModel::fail(const QString& text)
{
  saving_ = false;
  error_ = text;
  emit changed();
}

// The default category, made once per sheet: its body (and so its reference
// number) and key stay the same through every retry until it exists.
QCoro::Task<std::optional<QString>> QuickAddSheetModel::ensureCategory(QPointer<QuickAddSheetModel> self)
{
  if (!self->categoryBody_) {
    self->categoryBody_ = QuickAddRules::categoryBody(QuickAddRules::referenceNumber(Clock::nowMs() / 1000));
    self->categoryKey_ = generateUuidV4();
  }
  // Body and key are copied into the coroutine, so the request does not depend on the model's
  // members while it is on its way.
  const nlohmann::ordered_json body = *self->categoryBody_;
  const QString key = self->categoryKey_;
  const HttpResult r = co_await QuickAddRepo::createCategory(self->till_.http(), body, key);
  if (!self) co_return std::nullopt;
  if (!r) {
    // With an unknown outcome the category may exist, so body and key stay for an identical retry.
    // After a definite refusal the next try builds new ones.
    if (!QuickAddRules::outcomeUnknown(r)) self->categoryBody_.reset();
    self->fail(QuickAddRules::errorFor(r, self->arabic_));
    co_return std::nullopt;
  }
  const std::optional<QString> id = QuickAddRules::createdCategoryId(r.data());
  if (!id) {
    self->categoryBody_.reset();
    self->fail(QuickAddRules::errorForText(self->t(QStringLiteral("quickAdd.categoryNotCreated")), self->arabic_));
    co_return std::nullopt;
  }
  // Stored before the product is sent: if that create fails, the next save finds this category and
  // makes no second one.
  self->categoryId_ = id;
  self->categoryBody_.reset();
  co_return std::optional<QString>(id);
}

QCoro::Task<void> QuickAddSheetModel::runSave(QPointer<QuickAddSheetModel> self, bool addAnother)
{
  try {
    // The chosen category, else the default one made once per sheet.
    std::optional<QString> category = self->categoryId_;
    if (!category || category->isEmpty()) category = co_await ensureCategory(self);
    // Without a category, ensureCategory has already reported the failure, or the model is gone.
    if (!self || !category) co_return;
    // Read again because setPrice accepts edits during the wait for the category. The empty error
    // is enough, as priceError() names the problem.
    const auto price = QuickAddRules::price(self->price_);
    if (!price) {
      self->fail(QString());
      co_return;
    }
    const nlohmann::ordered_json body = QuickAddRules::productBody(self->name_, *price, *category);
    // The same form sent again keeps its key: a product the first try made
    // is answered again instead of made twice.
    const std::string text = body.dump();
    // "Tea" at 10 sent twice keeps its key; changing the price to 12 changes the text and so gets
    // a new key.
    if (self->productKey_.isEmpty() || self->productKeyBody_ != text) {
      self->productKey_ = generateUuidV4();
      self->productKeyBody_ = text;
    }
    const QString key = self->productKey_;
    const HttpResult r = co_await QuickAddRepo::createProduct(self->till_.http(), body, key);
    if (!self) co_return;
    if (!r) {
      if (!QuickAddRules::outcomeUnknown(r)) self->productKey_.clear();
      self->fail(QuickAddRules::errorFor(r, self->arabic_));
      co_return;
    }
    // Dropped once the product exists, so that entering the same name and price again makes
    // another product.
    self->productKey_.clear();
    QuickAddPorts* till = &self->till_;
    co_await till->refreshCatalog();
    if (!self) co_return;
    if (addAnother) {
      self->name_.clear();
      self->price_.clear();
      // Untouched again, so the emptied fields show no errors. The category stays chosen for the
      // next product.
      self->nameTouched_ = self->priceTouched_ = false;
      self->saving_ = false;
      ++self->savedCount_;
      emit self->changed();
      emit self->fieldsCleared();
      co_return;
    }
    // saving_ stays true on this path, so no further save can start while the sheet closes.
    AppNotice::success(self->context_, self->t(QStringLiteral("quickAdd.added")));
    emit self->closeRequested(true);
  } catch (...) {
    // Nobody awaits the task, so an exception has to be handled here; fail() also frees the form
    // for another try.
    reportCaught(u"quick add save");
    if (self) self->fail(QuickAddRules::errorForText(QString(), self->arabic_));
  }
}

}  // namespace vel

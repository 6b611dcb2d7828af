/*
 * Runs the form that makes a product for an unknown scanned code, from the intro step to the
 * request to close. Edits go into a draft held here, save() checks it, and runSave() sends it
 * through the ports. saving_ holds off a second save while one is out, and changed() tells QML to
 * read the properties again. Unless the sheet was detached, a save ends in closeRequested(true),
 * at once or after a short notice, or in an error text with the draft kept for another try.
 */
#include "features/barcodes/presentation/scan_quick_add_model.h"

#include <QCoroTask>

#include "core/observability/report_caught.h"
#include "core/utils/uuid_v4.h"
#include "features/barcodes/label_strings.h"
#include "features/barcodes/presentation/scan_quick_add_ports.h"

namespace vel {

ScanQuickAddModel::ScanQuickAddModel(ScanQuickAddPorts& till, QString barcode,
                                     std::vector<ScanQuickAddCategory> categories, QObject* parent)
    : QObject(parent),
      till_(till),
      barcode_(std::move(barcode)),
      categoryRows_([](const ScanQuickAddCategory& c) { return c.id; },
                    {{"categoryId", [](const ScanQuickAddCategory& c) { return QVariant(c.id); }},
                     {"label", [](const ScanQuickAddCategory& c) { return QVariant(c.name); }},
                     {"selected", [](const ScanQuickAddCategory& c) { return QVariant(c.selected); }}},
                    this),
      canCreate_(till.canCreateProducts()),
      showWeight_(till.weighs()),
      byWeight_(till.sellsByWeight()),
      alreadyTimer_(this)
{
  // Ids are trimmed before the test, so " 0 " is dropped like "0". Rows start unselected whatever
  // the caller passed, since selected_ alone holds the pick.
  for (ScanQuickAddCategory& c : categories) {
    const QString id = c.id.trimmed();
    if (id.isEmpty() || id == u"0") continue;
    categoryList_.push_back({id, c.name, false});
  }
  showCategories();
  connect(&till_, &ScanQuickAddPorts::onlineChanged, this, &ScanQuickAddModel::changed);
  alreadyTimer_.setSingleShot(true);
  connect(&alreadyTimer_, &ClockTimer::timeout, this, [this] {
    if (!detached_) emit closeRequested(true);
  });
}

ScanQuickAddModel::~ScanQuickAddModel() = default;

QString ScanQuickAddModel::t(const QString& key) const { return LabelStrings::t(key); }

QString ScanQuickAddModel::title() const
{
  // The marks keep the code's digits in their order inside Arabic text.
  return t(QStringLiteral("qaMissTitle")) + QStringLiteral(" · ") + QChar(0x200E) + barcode_ + QChar(0x200E);
}

bool ScanQuickAddModel::online() const { return till_.online(); }
bool ScanQuickAddModel::blocked() const { return !canCreate_ || !online(); }

QString ScanQuickAddModel::blockNote() const
{
  // The missing permission wins over being offline: with canCreate_ true, the connection is the
  // one cause left.
  if (!blocked()) return {};
  return t(canCreate_ ? QStringLiteral("qaNeedsNet") : QStringLiteral("qaNoPermission"));
}

QString ScanQuickAddModel::blockIcon() const { return canCreate_ ? QStringLiteral("cloud_off") : QStringLiteral("lock"); }

void ScanQuickAddModel::setName(const QString& v)
{
  if (v == name_) return;
  name_ = v;
  nameError_.clear();
  emit changed();
}

void ScanQuickAddModel::setPrice(const QString& v)
{
  if (v == price_) return;
  price_ = v;
  priceError_.clear();
  emit changed();
}

void ScanQuickAddModel::setByWeight(bool v)
{
  if (v == byWeight_ || saving_) return;
  byWeight_ = v;
  emit changed();
}

void ScanQuickAddModel::startForm()
{
  if (blocked() || formShown_) return;
  formShown_ = true;
  emit changed();
}

void ScanQuickAddModel::showCategories()
{
  // The flags are derived from selected_ on each call. The rows get a copy because categoryList_
  // is needed again for the next pick.
  for (ScanQuickAddCategory& c : categoryList_) c.selected = selected_ && *selected_ == c.id;
  categoryRows_.replace(std::vector<ScanQuickAddCategory>(categoryList_));
}

void ScanQuickAddModel::toggleCategory(const QString& id)
{
  if (saving_) return;
  if (selected_ && *selected_ == id) selected_.reset();
  else selected_ = id;
  categoryError_.clear();
  showCategories();
  emit changed();
}

void ScanQuickAddModel::detach()
{
  // A request already sent is not cancelled: runSave() still stores its product but no longer asks
  // to close.
  detached_ = true;
  alreadyTimer_.stop();
}

void ScanQuickAddModel::save()
{
  if (saving_) return;
  const QString name = name_.trimmed();
  const QString price = price_.trimmed();
  bool read = false;
  const double value = price.toDouble(&read);
  nameError_ = name.isEmpty() ? t(QStringLiteral("qaNameRequired")) : QString();
  priceError_ = !read || value < 0 ? t(QStringLiteral("qaPriceRequired")) : QString();
  categoryError_.clear();
  generalError_.clear();
  if (!nameError_.isEmpty() || !priceError_.isEmpty()) {
    emit changed();
    return;
  }
  if (!online()) {
    generalError_ = t(QStringLiteral("qaNeedsNet"));
    emit changed();
    return;
  }
  // Set before runSave(), which starts running at once and may already have cleared it when it
  // returns.
  saving_ = true;
  emit changed();
  runSave(this);
}

// Static with a weak pointer, because the model may be destroyed while the request is out: self is
// tested after the await before a member is touched. The request is filled before the await, so
// later edits do not reach it.
QCoro::Task<void> ScanQuickAddModel::runSave(QPointer<ScanQuickAddModel> self)
{
  QuickAddRequest request;
  request.barcode = self->barcode_;
  request.byWeight = self->showWeight_ && self->byWeight_;
  request.categoryId = self->selected_;
  request.nameAr = self->name_.trimmed();
  request.priceText = self->price_.trimmed();
  const std::string body = request.body().dump();
  // The serialized body tells whether the form changed. Price "5" sent again after a lost answer
  // keeps its key; changed to "6" it gets a new one.
  if (self->key_.isEmpty() || self->keyBody_ != body) {
    self->key_ = generateUuidV4();
    self->keyBody_ = body;
  }
  ScanQuickAddPorts* till = &self->till_;
  try {
    const QuickAddOutcome outcome = co_await till->quickAdd(std::move(request), self->key_);
    if (!self) co_return;
    self->key_.clear();
    // Stored before the detached test, so created() holds the product even when the sheet has
    // gone.
    self->created_ = outcome.product;
    if (self->detached_) co_return;
    if (outcome.alreadyRegistered) {
      self->saving_ = false;
      self->alreadyNotice_ = self->t(QStringLiteral("qaAlready"));
      emit self->changed();
      self->alreadyTimer_.start(kAlreadyShownMs);
      co_return;
    }
    // saving_ stays true here, so a second save() is refused while the sheet closes.
    emit self->closeRequested(true);
  } catch (const QuickAddError& e) {
    if (!self) co_return;
    // An answered failure is settled, so the next try gets a new key. Without an answer the
    // product may exist, and the key must stay.
    if (e.answered()) self->key_.clear();
    self->saving_ = false;
    const QString field = e.field().value_or(QString());
    if (field == u"name") self->nameError_ = e.message();
    else if (field == u"price") self->priceError_ = e.message();
    else if (field == u"category") self->categoryError_ = e.message();
    else self->generalError_ = e.message();
    emit self->changed();
  } catch (...) {
    reportCaught(u"the quick add of a scanned code");
    if (!self) co_return;
    self->saving_ = false;
    self->generalError_ = self->t(QStringLiteral("qaFailed"));
    emit self->changed();
  }
}

}  // namespace vel

/*
 * Loads the presets and applies one of them, each in a static coroutine that holds the model by
 * QPointer, because the sheet can be destroyed while a request is under way. load() and apply()
 * set the busy state and emit changed before the request starts; the coroutine clears it when an
 * answer or an error arrives. A successful apply is the exception: it refreshes the till's
 * catalog, then asks for the sheet to be closed.
 */
#include "features/menu/presentation/starter_menu_sheet_model.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/network/http_types.h"
#include "core/observability/report_caught.h"
#include "core/utils/uuid_v4.h"
#include "core/widgets/notices/app_notice.h"
#include "features/menu/data/quick_add_repo.h"
#include "features/menu/presentation/quick_add_ports.h"

namespace vel {

StarterMenuSheetModel::StarterMenuSheetModel(QuickAddPorts& till, QQuickItem* context, QObject* parent)
    : QObject(parent),
      till_(till),
      context_(context),
      arabic_(QuickAddRules::arabicTexts()),
      rows_([](const StarterPresetRow& r) { return r.key; },
            {{"presetKey", [](const StarterPresetRow& r) { return QVariant(r.key); }},
             {"title", [](const StarterPresetRow& r) { return QVariant(r.title); }},
             {"description", [](const StarterPresetRow& r) { return QVariant(r.description); }},
             {"countLine", [](const StarterPresetRow& r) { return QVariant(r.countLine); }}})
{
}

StarterMenuSheetModel::~StarterMenuSheetModel() = default;

QString StarterMenuSheetModel::t(const QString& key) const { return translateOnScreen(arabic_, key); }

StarterPresetRow StarterMenuSheetModel::rowOf(const StarterPreset& p) const
{
  StarterPresetRow row;
  row.key = p.key;
  row.title = arabic_ ? p.labelAr : p.labelEn;
  // A preset without a label in the screen's language shows its key; the other language's label is
  // not tried.
  if (row.title.isEmpty()) row.title = p.key;
  row.description = arabic_ ? p.descriptionAr : p.descriptionEn;
  if (p.productCount) {
    row.countLine =
        translateOnScreen(arabic_, QStringLiteral("quickAdd.starter.count"), {QString::number(*p.productCount)});
    // The note is appended to the count, so a preset without a count shows neither.
    if (p.applied) row.countLine += t(QStringLiteral("quickAdd.starter.loadedBefore"));
  }
  return row;
}

void StarterMenuSheetModel::load()
{
  if (applying()) return;
  loading_ = true;
  error_.clear();
  emit changed();
  runLoad(QPointer<StarterMenuSheetModel>(this));
}

QCoro::Task<void> StarterMenuSheetModel::runLoad(QPointer<StarterMenuSheetModel> self)
{
  const HttpResult r = co_await QuickAddRepo::presets(self->till_.http());
  // The model may have gone during the wait, so no member may be touched before this check; r
  // belongs to the coroutine and stays valid.
  if (!self) co_return;
  self->loading_ = false;
  if (r) {
    self->presets_ = QuickAddRules::presets(r.data());
    std::vector<StarterPresetRow> rows;
    for (const StarterPreset& p : self->presets_) rows.push_back(self->rowOf(p));
    self->rows_.replace(rows);
  } else {
    // The presets shown before stay.
    self->error_ = QuickAddRules::errorFor(r, self->arabic_);
  }
  emit self->changed();
}

void StarterMenuSheetModel::apply(const QString& key)
{
  if (applying() || key.isEmpty()) return;
  applyingKey_ = key;
  error_.clear();
  emit changed();
  // Inserted only when absent: a retry must send the key of the attempt whose outcome is unknown,
  // or it would look like a new request.
  if (!applyKeys_.contains(key)) applyKeys_.insert(key, generateUuidV4());
  runApply(QPointer<StarterMenuSheetModel>(this), key);
}

QCoro::Task<void> StarterMenuSheetModel::runApply(QPointer<StarterMenuSheetModel> self, QString key)
{
  try {
    const QString idempotencyKey = self->applyKeys_.value(key);
    const HttpResult r = co_await QuickAddRepo::applyPreset(self->till_.http(), key, idempotencyKey);
    if (!self) co_return;
    if (!r) {
      // A definite refusal drops the key, so the next try gets a new one. After an unknown outcome
      // it stays, since the menu may already have been loaded.
      if (!QuickAddRules::outcomeUnknown(r)) self->applyKeys_.remove(key);
      self->applyingKey_.clear();
      self->error_ = QuickAddRules::errorFor(r, self->arabic_);
      emit self->changed();
      co_return;
    }
    self->applyKeys_.remove(key);
    QuickAddPorts* till = &self->till_;
    co_await till->refreshCatalog();
    if (!self) co_return;
    AppNotice::success(self->context_, self->t(QStringLiteral("quickAdd.starter.loaded")));
    // applyingKey_ is left set, so apply() and load() keep refusing until the sheet is gone.
    emit self->closeRequested(true);
  } catch (...) {
    // An exception from the request itself leaves the preset's key in applyKeys_, as its outcome
    // is not known either.
    reportCaught(u"starter menu apply");
    if (!self) co_return;
    self->applyingKey_.clear();
    self->error_ = QuickAddRules::errorForText(QString(), self->arabic_);
    emit self->changed();
  }
}

}  // namespace vel

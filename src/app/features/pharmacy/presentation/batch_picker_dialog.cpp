/*
 * Turns a product's batch records into display rows once, at construction, and gives a record back
 * when asked for a row's index. Rows and records are kept in the same order, so a row's key, its
 * place in the list and the index given to batchAt name the same batch. The expiring mark is
 * worked out from the time passed to the constructor.
 */
#include "features/pharmacy/presentation/batch_picker_dialog.h"

#include <cmath>

#include "features/pharmacy/data/pharmacy_repo.h"
#include "features/pharmacy/pharmacy_strings.h"
#include "features/pharmacy/presentation/batch_after_add.h"

namespace vel {

BatchPickerModel::BatchPickerModel(QString productName, std::vector<nlohmann::ordered_json> batches, bool arabic,
                                   const QDateTime& now, QObject* parent)
    : QObject(parent),
      title_(std::move(productName)),
      batches_(std::move(batches)),
      arabic_(arabic),
      rows_([](const BatchPickerRow& r) { return r.key; },
            {{"rowKey", [](const BatchPickerRow& r) { return QVariant(r.key); }},
             {"title", [](const BatchPickerRow& r) { return QVariant(r.title); }},
             {"subtitle", [](const BatchPickerRow& r) { return QVariant(r.subtitle); }},
             {"expiringSoon", [](const BatchPickerRow& r) { return QVariant(r.expiringSoon); }}},
            this)
{
  std::vector<BatchPickerRow> rows;
  for (int i = 0; i < int(batches_.size()); ++i) rows.push_back(rowOf(batches_[size_t(i)], i, arabic_, now));
  rows_.replace(std::move(rows));
}

QString BatchPickerModel::noneText() const { return PharmacyStrings::t(arabic_, QStringLiteral("batchNone")); }
QString BatchPickerModel::cancelText() const { return PharmacyStrings::t(arabic_, QStringLiteral("cancel")); }
QString BatchPickerModel::expiringText() const { return PharmacyStrings::t(arabic_, QStringLiteral("batchExpiring")); }

std::optional<nlohmann::ordered_json> BatchPickerModel::batchAt(int index) const
{
  // An index of -1, or one equal to the number of batches, gives none instead of reading past the
  // vector.
  if (index < 0 || index >= int(batches_.size())) return std::nullopt;
  return batches_[size_t(index)];
}

BatchPickerRow BatchPickerModel::rowOf(const nlohmann::ordered_json& batch, int index, bool arabic, const QDateTime& now)
{
  BatchPickerRow r;
  // The key is the index and not the lot, so two batches with the same lot number still get
  // distinct keys.
  r.key = QString::number(index);
  QString lot = pharmacyBatchText(batch, "batch_number");
  if (lot.isEmpty()) lot = QStringLiteral("—");
  const double q = pharmacyBatchQuantity(batch);
  // A whole quantity loses its decimals: 12.0 shows as 12, while 2.5 shows as 2.50.
  const QString qty = q == std::floor(q) ? QString::number(qint64(q)) : QString::number(q, 'f', 2);
  // The left-to-right marks on both sides keep the number in its own order inside Arabic text.
  const QChar lrm(0x200E);
  r.title = lot + QStringLiteral(" · ") + PharmacyStrings::t(arabic, QStringLiteral("batchQty")) + QLatin1Char(' ') + lrm +
            qty + lrm;
  const QString expiry = pharmacyBatchText(batch, "expiry_date");
  if (!expiry.isEmpty())
    r.subtitle = PharmacyStrings::t(arabic, QStringLiteral("batchExpiry")) + QStringLiteral(": ") +
                 PharmacyStrings::dateText(expiry);
  r.expiringSoon = BatchAfterAdd::isExpiringSoon(batch, now);
  return r;
}

}  // namespace vel

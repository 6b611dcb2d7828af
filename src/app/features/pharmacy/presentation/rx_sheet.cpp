/*
 * Keeps what the cashier types for a prescription and decides when it may be handed on. The
 * setters cut and store the raw text, the error texts stay empty until submit() first fails, and
 * draft() trims the fields for the caller.
 */
#include "features/pharmacy/presentation/rx_sheet.h"

#include "features/pharmacy/pharmacy_strings.h"

namespace vel {

RxSheetModel::RxSheetModel(QString productName, bool offline, bool arabic, QObject* parent)
    : QObject(parent), productName_(std::move(productName)), offline_(offline), arabic_(arabic)
{
}

void RxSheetModel::setNumber(const QString& v)
{
  // Cut before the comparison: text added past the 120th character leaves the stored value equal,
  // so no signal goes out.
  const QString next = v.left(kMaxLength);
  if (next == number_) return;
  number_ = next;
  emit changed();
}

void RxSheetModel::setPatient(const QString& v)
{
  const QString next = v.left(kMaxLength);
  if (next == patient_) return;
  patient_ = next;
  emit changed();
}

void RxSheetModel::setDoctor(const QString& v)
{
  const QString next = v.left(kMaxLength);
  if (next == doctor_) return;
  doctor_ = next;
  emit changed();
}

QString RxSheetModel::text(const QString& key) const { return PharmacyStrings::t(arabic_, key); }

QString RxSheetModel::numberError() const
{
  return showErrors_ && number_.trimmed().isEmpty() ? text(QStringLiteral("rxRequired")) : QString();
}

QString RxSheetModel::patientError() const
{
  return showErrors_ && patient_.trimmed().isEmpty() ? text(QStringLiteral("rxRequired")) : QString();
}

bool RxSheetModel::valid() const { return !number_.trimmed().isEmpty() && !patient_.trimmed().isEmpty(); }

bool RxSheetModel::submit()
{
  if (valid()) return true;
  // Only the first failure signals here; after that the setters' signal refreshes the errors.
  if (!showErrors_) {
    showErrors_ = true;
    emit changed();
  }
  return false;
}

RxDraft RxSheetModel::draft() const
{
  RxDraft d;
  d.prescriptionNumber = number_.trimmed();
  d.patientName = patient_.trimmed();
  // The doctor is optional: a blank one leaves doctorName as RxDraft initialises it.
  if (const QString doctor = doctor_.trimmed(); !doctor.isEmpty()) d.doctorName = doctor;
  return d;
}

}  // namespace vel

/*
 * Makes and holds one form's idempotency key, replacing it when the payload's signature changes or
 * after rotate().
 */
#include "features/shift/domain/dialog_idempotency.h"

#include <QtCore/QRandomGenerator>

namespace vel {

QString DialogIdempotency::keyFor(const QString& prefix, const QString& signature)
{
  if (key_ && signature_ == signature) return *key_;
  QString hex;
  hex.reserve(32);
  // Padding keeps two digits per byte: 7 becomes "07".
  for (int i = 0; i < 16; ++i) hex += QString::number(QRandomGenerator::system()->bounded(256), 16).rightJustified(2, u'0');
  key_ = prefix + u'-' + hex;
  signature_ = signature;
  return *key_;
}

void DialogIdempotency::rotate()
{
  key_.reset();
  signature_.reset();
}

}  // namespace vel

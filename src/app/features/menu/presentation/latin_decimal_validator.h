#pragma once
// The quick add's price field input (QML: LatinDecimalValidator): every edit
// goes through LatinDecimalFormatter. A refused edit is answered Invalid,
// which makes the field undo it, so the field keeps its previous text.
#include <QtGui/QValidator>
#include <QtQml/qqmlregistration.h>

namespace vel {

class LatinDecimalValidator : public QValidator {
  Q_OBJECT
  QML_ELEMENT

 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

}  // namespace vel

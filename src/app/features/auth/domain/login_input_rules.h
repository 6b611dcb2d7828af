#pragma once
// What the sign-in keypad accepts: store codes without look-alike letters and
// digits (no I, L, O, 0 or 1), employee numbers of digits.
#include <QtCore/QString>

namespace vel {

class LoginInputRules {
 public:
  static constexpr int kStoreCodeMax = 12;
  static constexpr int kEmployeeNumberMax = 6;

  static bool isStoreCodeChar(QChar c);
  static bool isEmployeeNumberChar(QChar c);
  // `current` with `typed` appended, each refused character dropped and the
  // result cut at the limit; store codes are taken upper case.
  static QString appendStoreCode(const QString& current, const QString& typed);
  static QString appendEmployeeNumber(const QString& current, const QString& typed);
  // "Next": a store code of more than 3 characters and a non-blank number.
  static bool canProceed(const QString& storeCode, const QString& employeeNumber);
};

}  // namespace vel

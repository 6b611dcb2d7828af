#pragma once
// Shape rules for what the sign-in and password screens accept.
#include <QtCore/QString>

namespace vel {

// The trimmed text is a plausible e-mail address: local part of letters,
// digits and ._%+-, one "@", dot-separated labels and a final label of at
// least two letters.
bool isValidEmail(const QString& text);

class PasswordPolicy {
 public:
  static constexpr int kMinLength = 10;
  // At least 10 characters with a lower-case and an upper-case ASCII letter,
  // an ASCII digit and a character that is none of these.
  static bool isSatisfiedBy(const QString& password);
};

}  // namespace vel

#pragma once
// The idempotency key of one shift or cash-movement form, held for as long
// as the form lives: the same payload sends the same key again (a retry
// after a time-out or an error cannot book twice), a changed payload gets a
// new one. Only the last key is held.
#include <QtCore/QString>

#include <optional>

namespace vel {

class DialogIdempotency {
 public:
  // The held key when `signature` is the one it was made for (the prefix is
  // not compared: a holder serves one form); otherwise a new one, the prefix,
  // "-" and 32 lowercase hexadecimal digits from the system's secure random
  // source, held with `signature`.
  QString keyFor(const QString& prefix, const QString& signature);
  // Forgets the key and its signature.
  void rotate();

  std::optional<QString> key() const { return key_; }

 private:
  std::optional<QString> key_;
  std::optional<QString> signature_;
};

}  // namespace vel

#pragma once
// What the sign-in screen hands the change-password page when the back end
// says the password must change before the first use.
#include <QtCore/QMetaType>
#include <QtCore/QString>

namespace vel {

struct ForcedPasswordChangeArgs {
  Q_GADGET
  Q_PROPERTY(QString email MEMBER email)
  // Held only for the page that asks for the new password; never logged.
  Q_PROPERTY(QString password MEMBER password)

 public:
  QString email;
  QString password;
  bool operator==(const ForcedPasswordChangeArgs&) const = default;
};

}  // namespace vel

Q_DECLARE_METATYPE(vel::ForcedPasswordChangeArgs)

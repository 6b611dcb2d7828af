#pragma once
// The branch check that decides where the till goes after sign-in and PIN.
#include <QtCore/QString>


namespace vel {

class CacheHelper;

class SignInHandOver {
 public:
  // True when "branchId" is absent or empty in `prefs` and "branches" holds a
  // JSON list of more than one element.
  static bool branchChoiceNeeded(const CacheHelper& prefs);
  // "/branchSelectionScreen" when a branch must still be chosen, else
  // "/layoutScreen".
  static QString postAuthRoute(const CacheHelper& prefs);
};

}  // namespace vel

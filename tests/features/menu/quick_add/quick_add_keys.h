#pragma once
// Typing into a window as a hardware keyboard does, at a person's pace
// (vtest::typeAsAPerson), also for Arabic-Indic and Persian digits.
#include "person_typing.h"

namespace vtest {

inline void typeQuickAddText(QWindow* window, const QString& text) { typeAsAPerson(window, text); }

}  // namespace vtest

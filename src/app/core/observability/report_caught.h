#pragma once
// For a catch block that keeps the till going after a failure: the failure
// still reaches the error reporter, once, naming what failed.
//
//   try { co_await refresh(); } catch (...) { reportCaught(u"profile refresh"); }
//
// Call it inside the catch block (it describes the exception being handled).
// Never throws.
#include <QtCore/QStringView>

namespace vel {

void reportCaught(QStringView what);

}  // namespace vel

#pragma once
// Runs the event loop until a QFuture has finished and gives its result
// (QCoro::waitFor takes tasks and awaitables, not plain futures).
#include <QtCore/QFuture>

#include "test_support.h"

namespace pintest {

template <class T>
T settled(QFuture<T> f)
{
  vtest::waitUntil([&] { return f.isFinished(); }, std::chrono::seconds(10));
  return f.isFinished() && f.resultCount() > 0 ? f.result() : T{};
}

}  // namespace pintest

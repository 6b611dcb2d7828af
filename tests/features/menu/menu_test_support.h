#pragma once
#include <QCoroTask>
#include <optional>

#include "test_support.h"

namespace mtest {

// The result of a task, waited for (results without an empty state too).
template <class T>
T wait(QCoro::Task<T> task)
{
  return vtest::resultOf([t = std::move(task)]() mutable { return std::move(t); });
}

}  // namespace mtest

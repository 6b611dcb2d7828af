#pragma once
#include <QCoroTask>
#include <optional>

#include "test_support.h"

namespace mtest {

// QCoro::waitFor for results that have no empty state.
template <class T>
T wait(QCoro::Task<T> task)
{
  return QCoro::waitFor(std::move(task));
}

}  // namespace mtest

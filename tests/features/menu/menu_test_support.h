#pragma once
#include <QCoroTask>
#include <optional>

#include "test_support.h"

namespace mtest {

// QCoro::waitFor for results that have no empty state.
template <class T>
T wait(QCoro::Task<T> task)
{
  std::optional<T> out;
  QCoro::waitFor(vtest::spawn([&]() -> QCoro::Task<void> { out.emplace(co_await std::move(task)); }));
  return std::move(*out);
}

}  // namespace mtest

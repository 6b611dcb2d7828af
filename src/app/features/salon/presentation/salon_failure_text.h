#pragma once
// The cashier's text for a failed salon load or booking: the request's own
// failure as a notice words it, else the generic text; anything else the
// load threw is reported as `what`.
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace vel {

QString salonFailureText(const std::exception_ptr& error, QStringView what);

// What a sheet's request came to: its answer, or the cashier's text for its
// failure.
template <class T>
struct SalonAnswer {
  std::optional<T> value;
  std::optional<QString> error;
};

// Awaits `request`; a failure is worded by `word(std::exception_ptr)`.
template <class T, class Word>
QCoro::Task<SalonAnswer<T>> salonAnswerOf(QCoro::Task<T> request, Word word)
{
  SalonAnswer<T> answer;
  try {
    T value = co_await std::move(request);
    answer.value = std::move(value);
  } catch (...) {
    answer.error = word(std::current_exception());
  }
  co_return answer;
}

}  // namespace vel

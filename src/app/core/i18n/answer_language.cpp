/*
 * Keeps one language code behind a mutex, so one thread may read it while another sets it; readers
 * get a copy made under the lock.
 */
#include "core/i18n/answer_language.h"

#include <mutex>

namespace vel {

namespace {
struct TillAnswerLanguage {
  std::mutex lock;
  QString lang = QStringLiteral("ar");
};

TillAnswerLanguage& tillAnswerLanguage()
{
  static TillAnswerLanguage l;
  return l;
}
}  // namespace

QString answerLanguage()
{
  TillAnswerLanguage& l = tillAnswerLanguage();
  std::lock_guard guard(l.lock);
  return l.lang;
}

void setAnswerLanguage(const QString& lang)
{
  TillAnswerLanguage& l = tillAnswerLanguage();
  std::lock_guard guard(l.lock);
  l.lang = lang;
}

}  // namespace vel

#include "features/auth/presentation/signin_views/session_end_banner_model.h"

#include <QCoroTask>

#include "core/errors/error_texts.h"
#include "core/i18n/app_i18n.h"
#include "core/i18n/text_tables.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

namespace {
bool hasArabicLetter(const QString& text)
{
  for (const QChar c : text)
    if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return true;
  return false;
}
}  // namespace

SessionEndBannerModel::SessionEndBannerModel(std::optional<SessionEndReason> reason, KeptOrderCounter* counter,
                                             QObject* parent)
    : QObject(parent), counter_(counter), cubit_(std::make_unique<SessionEndBanner>(std::move(reason), counter))
{
  connect(cubit_.get(), &CubitBase::stateChanged, this, &SessionEndBannerModel::changed);
  connect(&I18n::instance(), &I18n::revisionChanged, this, &SessionEndBannerModel::changed);
}

void SessionEndBannerModel::setReason(std::optional<SessionEndReason> reason)
{
  // A count still on its way guards itself against the holder that goes.
  cubit_ = std::make_unique<SessionEndBanner>(std::move(reason), counter_);
  connect(cubit_.get(), &CubitBase::stateChanged, this, &SessionEndBannerModel::changed);
  emit changed();
}

QString SessionEndBannerModel::messageFor(const SessionEndReason& reason)
{
  if (reason.messageKey == QLatin1String("session.ended.generic")) {
    const auto shown = AppNotice::sanitize(reason.serverMessage.value_or(QString()), NoticeKind::warning);
    if (shown && !shown->isEmpty() && hasArabicLetter(*shown)) return *shown;
  }
  return keyText(reason.messageKey);
}

QString SessionEndBannerModel::keyText(const QString& key)
{
  // The texts of these keys are kept as error-text fallbacks; pick them by
  // the UI language itself, not by the language of the last request.
  const QString language = I18n::instance().language();
  if (const auto text = CodegenLoader::find(language, key)) return *text;
  if (const auto text = ErrorTexts::fallback(key, language != QLatin1String("ar"))) return *text;
  return translate(key);
}

QString SessionEndBannerModel::message() const
{
  const auto& reason = cubit_->state().reason;
  return reason ? messageFor(*reason) : QString();
}

QString SessionEndBannerModel::keptLine() const
{
  const int n = keptCount();
  return n >= 1 ? translate(QStringLiteral("session.queueKept"), {QString::number(n)}) : QString();
}

QString SessionEndBannerModel::announcement() const
{
  const QString line = keptLine();
  return line.isEmpty() ? message() : message() + QLatin1Char(' ') + line;
}

void SessionEndBannerModel::startCounting()
{
  // The holder guards itself when it goes before the count arrives.
  auto task = cubit_->refreshCount();
  (void)task;
}

}  // namespace vel

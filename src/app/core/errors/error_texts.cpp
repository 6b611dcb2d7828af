#include "core/errors/error_texts.h"

#include <QtCore/QHash>

#include "core/network/api_language.h"

namespace vel {

namespace {

struct Pair {
  QString en;
  QString ar;
};

QHash<QString, Pair>& table()
{
  static QHash<QString, Pair> t;
  return t;
}

}  // namespace

void ErrorTexts::addFallbacks(std::initializer_list<FallbackText> texts)
{
  auto& t = table();
  for (const auto& f : texts) t.insert(QString::fromUtf8(f.key), Pair{QString::fromUtf8(f.en), QString::fromUtf8(f.ar)});
}

std::optional<QString> ErrorTexts::fallback(const QString& key, bool english)
{
  const auto& t = table();
  const auto it = t.constFind(key);
  if (it == t.constEnd()) return std::nullopt;
  return english ? it->en : it->ar;
}

bool ErrorTexts::englishUi() { return Keys::apiAcceptLanguage() == QLatin1String("en"); }

QString ErrorTexts::fill(QString text, const TrArgs& args)
{
  for (auto it = args.cbegin(); it != args.cend(); ++it)
    text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
  return text;
}

QString ErrorTexts::text(const QString& key, const TrArgs& args, const Translator& translator)
{
  std::optional<QString> found;
  if (translator) found = translator(key);
  if (!found) found = fallback(key, englishUi());
  return fill(found.value_or(key), args);
}

}  // namespace vel

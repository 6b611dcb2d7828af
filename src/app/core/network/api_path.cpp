/*
 * Builds endpoint paths by adding ids as percent-encoded segments, and gives none as soon as one
 * id is refused.
 */
#include "core/network/api_path.h"

#include <QtCore/QUrl>

namespace vel {

std::optional<QString> ApiPath::segment(const QString& id)
{
  const QString trimmed = id.trimmed();
  if (trimmed.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String("..")) return std::nullopt;
  // The id goes in untrimmed, the trimmed copy serves the test alone: " 7" gives "%207".
  return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

std::optional<QString> ApiPath::withId(const QString& prefix, const QString& id)
{
  return join(prefix, {id});
}

std::optional<QString> ApiPath::join(const QString& prefix, std::initializer_list<QString> segments)
{
  // A prefix of "/" shrinks to nothing, so "a" still gives "/a".
  QString path = prefix;
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  for (const QString& s : segments) {
    const auto encoded = segment(s);
    if (!encoded) return std::nullopt;
    path += QLatin1Char('/') + *encoded;
  }
  return path;
}

}  // namespace vel

/*
 * Finds translation keys by reading source text with patterns, not by asking the running tables.
 * The README gives the file list, each file is searched for its English registrations, and the
 * keys of each table named there are gathered in source order, duplicates kept. A file that can't
 * be opened reads as empty text and so adds no keys.
 */
#include "subset_texts.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include "test_support.h"

namespace vtest {

namespace {

QString readSource(const QString& relative)
{
  QFile f(sourceDir() + u'/' + relative);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

QStringList subsetFiles()
{
  const QString readme = readSource(QStringLiteral("src/app/core/i18n/texts/README.md"));
  const qsizetype begin = readme.indexOf(QLatin1String("<!-- subset files: begin -->"));
  const qsizetype end = readme.indexOf(QLatin1String("<!-- subset files: end -->"));
  // A missing marker gives -1. For the end marker that is below any begin found, so either one
  // missing yields an empty list.
  if (begin < 0 || end < begin) return {};
  QStringList files;
  for (const QString& line : readme.mid(begin, end - begin).split(u'\n')) {
    const QString path = line.trimmed();
    if (path.startsWith(QLatin1String("src/"))) files.append(path);
  }
  return files;
}

QList<SubsetKey> englishKeysOf(const QString& file)
{
  const QString source = readSource(file);
  QList<SubsetKey> keys;
  static const QRegularExpression registrar(QString::fromLatin1(R"(TextTableRegistrar\s+\w+\s*\(\s*"en"\s*,\s*(\w+)\s*\))"));
  // A key must open its line and is kept as written, escapes included: {"a\"b", gives a\"b with
  // the backslash.
  static const QRegularExpression entry(QString::fromLatin1(R"re(^\s*\{\s*"((?:[^"\\]|\\.)*)"\s*,)re"),
                                        QRegularExpression::MultilineOption);
  for (auto r = registrar.globalMatch(source); r.hasNext();) {
    const QString table = r.next().captured(1);
    const QRegularExpression start(QString::fromLatin1(R"(TextEntry\s+%1\s*\[\s*\]\s*=\s*\{)").arg(table));
    const QRegularExpressionMatch opened = start.match(source);
    if (!opened.hasMatch()) continue;
    const qsizetype from = opened.capturedEnd();
    // Only a closing brace at the start of a line ends the table, so those inside entries don't
    // cut it short; if none is found, length -1 takes the rest of the file.
    const qsizetype to = source.indexOf(QLatin1String("\n};"), from);
    const QString body = source.mid(from, to < 0 ? -1 : to - from);
    for (auto e = entry.globalMatch(body); e.hasNext();) keys.append({file, e.next().captured(1)});
  }
  return keys;
}

QList<SubsetKey> subsetKeys()
{
  QList<SubsetKey> keys;
  for (const QString& file : subsetFiles()) keys += englishKeysOf(file);
  return keys;
}

}  // namespace vtest

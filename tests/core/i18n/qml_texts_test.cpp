// Every text of the QML views comes from the text tables: no view picks
// between an Arabic and an English literal, and every key a view asks for
// has its Arabic and English text.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "core/i18n/text_tables.h"
#include "test_support.h"

namespace vel {

namespace {

struct QmlLine {
  QString file;
  int number;
  QString text;
};

QList<QmlLine> qmlLines()
{
  QList<QmlLine> out;
  const QString root = vtest::sourceDir() + "/src/app";
  QDirIterator it(root, {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    int n = 0;
    for (const QByteArray& raw : f.readAll().split('\n')) {
      ++n;
      QString line = QString::fromUtf8(raw);
      const qsizetype comment = line.indexOf(QLatin1String("//"));
      if (comment >= 0) line.truncate(comment);
      out.append({path.mid(root.size() + 1), n, line});
    }
  }
  return out;
}

TEST(QmlTexts, NoViewPicksBetweenLanguagesItself)
{
  // The language menu names each language in itself, which no table changes.
  const QStringList endonymFiles = {"features/auth/presentation/signin_views/AuthLanguageButton.qml"};
  const QRegularExpression arabic(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
  const QRegularExpression pick(QStringLiteral(
      "(isArabic|isRtl|language\\s*===?\\s*\"[a-z]+\"|\\b(ar|en|arabic|english))\\s*\\?\\s*(\"|Tr\\.|[A-Za-z_.]*[Aa]r\\b)"));
  const QList<QmlLine> lines = qmlLines();
  ASSERT_GT(lines.size(), 1000);  // the views were found
  for (const QmlLine& l : lines) {
    if (!endonymFiles.contains(l.file)) {
      EXPECT_FALSE(arabic.match(l.text).hasMatch()) << l.file.toStdString() << ":" << l.number << " "
                                                     << l.text.trimmed().toStdString();
    }
    EXPECT_FALSE(pick.match(l.text).hasMatch()) << l.file.toStdString() << ":" << l.number << " "
                                                 << l.text.trimmed().toStdString();
  }
}

TEST(QmlTexts, EveryKeyAViewAsksForHasArabicAndEnglish)
{
  // Whole keys only: a key built from a prefix ("auth.reset.channel." + name) is not one.
  const QRegularExpression call(QStringLiteral("Tr\\.t\\(\"([^\"]+)\"\\s*[,)]"));
  int keys = 0;
  for (const QmlLine& l : qmlLines()) {
    for (auto m = call.globalMatch(l.text); m.hasNext();) {
      const QString key = m.next().captured(1);
      ++keys;
      for (const char* lang : {"en", "ar"})
        EXPECT_TRUE(CodegenLoader::find(lang, key).has_value())
            << lang << " lacks \"" << key.toStdString() << "\" (" << l.file.toStdString() << ":" << l.number << ")";
    }
  }
  EXPECT_GT(keys, 50);
}

}  // namespace

}  // namespace vel

// A coroutine outlives the statement that starts it, so a `const T&`
// parameter may name a temporary that is gone by the first resumption. The
// app's coroutines take their inputs by value; this scan of the sources keeps
// it so. (A non-const reference is an in-out argument of an interceptor hook,
// awaited at once by its caller, and is left alone.)
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// Parameters of the list that are const references (not forwarding `&&`).
QStringList constRefParams(const QString& params) {
  QStringList out;
  static const QRegularExpression constRef(QStringLiteral(R"(\bconst\b[^&]*[^&]&(?!&))"));
  int depth = 0;
  QString current;
  QString outer;  // the parameter without its template arguments
  const auto flush = [&] {
    if (constRef.match(outer).hasMatch()) out << current.simplified();
    current.clear();
    outer.clear();
  };
  for (QChar c : params) {
    if (c == u'>' || c == u')' || c == u'}' || c == u']') --depth;
    if (c == u',' && depth == 0) {
      flush();
      continue;
    }
    current += c;
    if (depth == 0) outer += c;
    if (c == u'<' || c == u'(' || c == u'{' || c == u'[') ++depth;
  }
  flush();
  return out;
}

// The text between the bracket at `open` and its partner.
qsizetype closing(const QString& s, qsizetype open, QChar in, QChar out) {
  int depth = 0;
  for (qsizetype i = open; i < s.size(); ++i) {
    if (s[i] == in) ++depth;
    if (s[i] == out && --depth == 0) return i;
  }
  return -1;
}

qsizetype opening(const QString& s, qsizetype close, QChar in, QChar out) {
  int depth = 0;
  for (qsizetype i = close; i >= 0; --i) {
    if (s[i] == out) ++depth;
    if (s[i] == in && --depth == 0) return i;
  }
  return -1;
}

// Every coroutine (a function or lambda returning QCoro::Task) in `text`
// with a const reference parameter, as "line: parameter".
QStringList offenders(QString text) {
  static const QRegularExpression comment(QStringLiteral(R"(//[^\n]*)"));
  text.replace(comment, QString());
  QStringList found;
  const auto report = [&](qsizetype at, const QString& params) {
    for (const QString& p : constRefParams(params))
      found << QStringLiteral("%1: %2").arg(text.left(at).count(u'\n') + 1).arg(p);
  };
  static const QRegularExpression task(QStringLiteral(R"(QCoro::Task\s*<)"));
  for (auto it = task.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    const qsizetype endArgs = closing(text, m.capturedEnd() - 1, u'<', u'>');
    if (endArgs < 0) continue;
    // A lambda: "(params) [mutable] -> QCoro::Task<...>".
    static const QRegularExpression arrow(QStringLiteral(R"(\)\s*(?:mutable\s*)?->\s*$)"));
    const QString before = text.mid(qMax<qsizetype>(0, m.capturedStart() - 40), qMin<qsizetype>(40, m.capturedStart()));
    const auto lambda = arrow.match(before);
    if (lambda.hasMatch()) {
      const qsizetype close = m.capturedStart() - before.size() + lambda.capturedStart();
      const qsizetype open = opening(text, close, u'(', u')');
      if (open >= 0) report(open, text.mid(open + 1, close - open - 1));
      continue;
    }
    // A function: "QCoro::Task<...> name(params)".
    static const QRegularExpression name(QStringLiteral(R"(^\s*[A-Za-z_][\w:]*\s*\()"));
    const auto n = name.match(text.mid(endArgs + 1, 200));
    if (!n.hasMatch()) continue;
    const qsizetype open = endArgs + n.capturedEnd();
    const qsizetype close = closing(text, open, u'(', u')');
    if (close > open) report(open, text.mid(open + 1, close - open - 1));
  }
  return found;
}

TEST(CoroutineParamsTest, TheScanFindsConstReferencesOfFunctionsAndLambdas) {
  EXPECT_EQ(offenders("QCoro::Task<void> f(const QString& a, int b);").size(), 1);
  EXPECT_EQ(offenders("QCoro::Task<std::optional<int>>\nClass::g(int a,\n const std::optional<QString> &code)").size(), 1);
  EXPECT_EQ(offenders("auto l = [](const Json& j) -> QCoro::Task<void> { co_return; };").size(), 1);
  EXPECT_EQ(offenders("auto l = [x](int j) mutable -> QCoro::Task<void> { co_return; };").size(), 0);
  EXPECT_EQ(offenders("QCoro::Task<void> f(QString a, HttpRequestOptions& io, std::function<void(const X&)> cb);").size(), 0);
  EXPECT_EQ(offenders("QCoro::Task<void> run(Factory&& factory); // QCoro::Task<void> h(const A& a)").size(), 0);
}

TEST(CoroutineParamsTest, AppCoroutinesTakeTheirInputsByValue) {
  const QString root = vtest::sourceDir() + QStringLiteral("/src/app");
  QStringList all;
  int files = 0;
  for (QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    QFile f(it.next());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    ++files;
    for (const QString& o : offenders(QString::fromUtf8(f.readAll())))
      all << QDir(root).relativeFilePath(f.fileName()) + QLatin1Char(':') + o;
  }
  ASSERT_GT(files, 100);
  EXPECT_TRUE(all.isEmpty()) << all.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

// Every icon name a QML view names is one its icon set draws: KitIcon draws
// a name it lacks as its fallback dot, and the QML glyphs draw nothing.
//
// The scan follows a name from where a view writes it to the set that draws
// it: a literal bound to a painter's `name` (KitIcon, SigninIcon, the QML
// glyphs), to a component's own property that the component hands on to a
// painter (`icon: "print"` on PosPrimaryButton, whose KitIcon binds
// `name: btn.icon`), to a key of a model's objects a delegate reads
// (`modelData.icon`), or a value of a map a binding indexes
// (`step.primaryIcons[step.fix]`). Names built at run time ("nav." + id) and
// names C++ models give are not literals of the views and are not checked
// here.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <functional>

#include "core/images/material_glyphs.h"
#include "core/widgets/display/kit_icon.h"
#include "core/widgets/display/signin_icon.h"
#include "test_support.h"

namespace vel::qml_icon_scan {

struct Scope {
  qsizetype begin = 0;
  qsizetype end = 0;
  QString type;   // the element's type ("KitIcon"), empty for a JS block or object
  QString owner;  // the component whose properties are declared here
};

struct Binding {
  int line = 0;
  QString type;
  QString owner;
  QString prop;
  QString expr;
  bool declared = false;  // `property string icon: "info"`
};

struct View {
  QString rel;
  QString text;  // comments blanked
  QList<Scope> scopes;
  QList<Binding> bindings;
  QList<QPair<QString, QString>> declared;  // (owner, property)
};

// Comments are blanked (lines kept) and the braces outside strings open and
// close scopes; the type written before a brace names the element.
View readView(const QString& path, const QString& rel)
{
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  View v;
  v.rel = rel;
  v.text = QString::fromUtf8(f.readAll());
  const QString fileType = rel.section('/', -1).section('.', 0, 0);
  static const QRegularExpression token(QStringLiteral(
      R"re("(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'|`(?:[^`\\]|\\.)*`|//[^\n]*|/\*[\s\S]*?\*/|[{}])re"));
  static const QRegularExpression typeBefore(QStringLiteral(R"((?<![\w.])([A-Z]\w*(?:\.[A-Z]\w*)*)\s*$)"));
  static const QRegularExpression componentBefore(QStringLiteral(R"(\bcomponent\s+(\w+)\s*:\s*[\w.]+\s*$)"));
  QList<Scope> open;
  for (auto it = token.globalMatch(v.text); it.hasNext();) {
    const auto m = it.next();
    const QString t = m.captured(0);
    if (t.startsWith(QLatin1String("//")) || t.startsWith(QLatin1String("/*"))) {
      for (qsizetype i = m.capturedStart(); i < m.capturedEnd(); ++i)
        if (v.text[i] != '\n') v.text[i] = ' ';
    } else if (t == QLatin1String("{")) {
      const qsizetype from = std::max<qsizetype>(0, m.capturedStart() - 120);
      const QString before = v.text.mid(from, m.capturedStart() - from);
      Scope s;
      s.begin = m.capturedStart();
      if (const auto tm = typeBefore.match(before); tm.hasMatch()) s.type = tm.captured(1);
      const auto cm = componentBefore.match(before);
      s.owner = cm.hasMatch() ? cm.captured(1) : open.isEmpty() ? fileType : open.last().owner;
      open.append(s);
    } else if (t == QLatin1String("}") && !open.isEmpty()) {
      Scope s = open.takeLast();
      s.end = m.capturedEnd();
      v.scopes.append(s);
    }
  }
  const auto scopeAt = [&](qsizetype pos) {
    const Scope* best = nullptr;
    for (const Scope& s : v.scopes)
      if (s.begin < pos && pos < s.end && (!best || s.begin > best->begin)) best = &s;
    return best ? *best : Scope{0, 0, QString(), fileType};
  };
  static const QRegularExpression binding(QStringLiteral(
      R"((?<![\w.])(icon\w*|[a-z]\w*Icon\w*|name|fallbackName)\s*:(?!:)\s*([^;\n{}]*))"));
  static const QRegularExpression notAName(QStringLiteral("(Size|Color|Width|Height|Visible|Spacing|Opacity)$"));
  for (auto it = binding.globalMatch(v.text); it.hasNext();) {
    const auto m = it.next();
    if (notAName.match(m.captured(1)).hasMatch()) continue;
    const Scope s = scopeAt(m.capturedStart());
    const qsizetype lineStart = v.text.lastIndexOf('\n', m.capturedStart()) + 1;
    const QString before = v.text.mid(lineStart, m.capturedStart() - lineStart);
    v.bindings.append({int(v.text.left(m.capturedStart()).count('\n')) + 1, s.type, s.owner, m.captured(1),
                       m.captured(2).trimmed(), before.contains(QLatin1String("property "))});
  }
  static const QRegularExpression declaration(QStringLiteral(R"((?<![\w.])property\s+[\w<>]+\s+(\w+))"));
  for (auto it = declaration.globalMatch(v.text); it.hasNext();) {
    const auto m = it.next();
    v.declared.append({scopeAt(m.capturedStart()).owner, m.captured(1)});
  }
  return v;
}

QList<View> readViews()
{
  QList<View> out;
  const QString root = vtest::sourceDir() + "/src/app";
  QDirIterator it(root, {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    out.append(readView(path, path.mid(root.size() + 1)));
  }
  return out;
}

// The string literals that can be the expression's value: not one compared,
// joined, indexed or passed to a call.
QStringList valueLiterals(const QString& expr)
{
  static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)"|'((?:[^'\\]|\\.)*)')re"));
  static const QRegularExpression usedBefore(QStringLiteral(R"((===|!==|==|!=|\+|&&|\|\||!|,|\[|\w\s*\()\s*$)"));
  static const QRegularExpression usedAfter(QStringLiteral(R"(^\s*(===|!==|==|!=|\+|\.|\[|\?|&&|\|\|))"));
  QStringList out;
  for (auto it = literal.globalMatch(expr); it.hasNext();) {
    const auto m = it.next();
    if (usedBefore.match(expr.left(m.capturedStart())).hasMatch()) continue;
    if (usedAfter.match(expr.mid(m.capturedEnd())).hasMatch()) continue;
    out.append(m.captured(1).isNull() ? m.captured(2) : m.captured(1));
  }
  return out;
}

struct Ref {
  QString qualifier;  // "chip" in chip.icon, "modelData" in modelData.icon
  QString name;
  bool indexed = false;  // name[...]
};

// The names an expression can hand on whole: `btn.icon`, `icon`, `modelData.icon`, `map[key]`.
QList<Ref> valueRefs(QString expr)
{
  static const QRegularExpression literal(QStringLiteral(R"re("(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*')re"));
  expr.replace(literal, QStringLiteral("\"\""));
  static const QRegularExpression ref(QStringLiteral(R"((?<![\w.])((?:\w+\.)*)(\w+)\b)"));
  static const QRegularExpression usedBefore(QStringLiteral(R"((===|!==|==|!=|!|&&|\|\||\+|-|<|>|\[)\s*$)"));
  static const QRegularExpression usedAfter(QStringLiteral(R"(^\s*(===|!==|==|!=|\.|\(|\?|&&|\|\||\+|-|<|>))"));
  QList<Ref> out;
  for (auto it = ref.globalMatch(expr); it.hasNext();) {
    const auto m = it.next();
    if (usedBefore.match(expr.left(m.capturedStart())).hasMatch()) continue;
    const QString after = expr.mid(m.capturedEnd());
    if (usedAfter.match(after).hasMatch()) continue;
    QString q = m.captured(1);
    q.chop(1);
    out.append({q.section('.', -1), m.captured(2), after.trimmed().startsWith('[')});
  }
  return out;
}

// The names a QML glyph's `paths: ({ "name": "M..." })` draws.
QSet<QString> glyphNames(const QString& rel, const QString& listProperty)
{
  QFile f(vtest::sourceDir() + "/src/app/" + rel);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(f.readAll());
  const bool map = listProperty == QLatin1String("paths");
  const QRegularExpression block(map ? QStringLiteral(R"(\bpaths:\s*\(\{([\s\S]*?)\}\))")
                                     : QStringLiteral(R"(\b%1:\s*\[([\s\S]*?)\])").arg(listProperty));
  const QRegularExpression name(map ? QStringLiteral(R"re("([\w.]+)"\s*:)re") : QStringLiteral(R"re("([\w.]+)")re"));
  QSet<QString> out;
  for (auto it = name.globalMatch(block.match(text).captured(1)); it.hasNext();) out.insert(it.next().captured(1));
  return out;
}

using Draws = std::function<bool(const QString&)>;

struct IconSets {
  QHash<QString, Draws> byPainter;  // painter type → whether it draws a name
};

IconSets iconSets()
{
  IconSets s;
  s.byPainter.insert("KitIcon", [](const QString& n) { return KitIcon::hasIcon(n); });
  s.byPainter.insert("SigninIcon", [](const QString& n) { return SigninIcon::hasIcon(n); });
  s.byPainter.insert("MaterialIcon", [](const QString& n) { return MaterialGlyphs::has(n); });
  const QSet<QString> pinOwn = glyphNames("core/widgets/display/PinViewIcon.qml", "own");
  s.byPainter.insert("PinViewIcon", [pinOwn](const QString& n) { return pinOwn.contains(n) || KitIcon::hasIcon(n); });
  for (const QString& rel : {QStringLiteral("features/cart/presentation/panel/CartGlyph.qml"),
                             QStringLiteral("features/home/presentation/PosNavGlyph.qml"),
                             QStringLiteral("features/menu/presentation/OrderTypeGlyph.qml")}) {
    const QSet<QString> names = glyphNames(rel, "paths");
    EXPECT_GT(names.size(), 2) << rel.toStdString();
    s.byPainter.insert(rel.section('/', -1).section('.', 0, 0), [names](const QString& n) { return names.contains(n); });
  }
  return s;
}

// Where a binding's value goes: "Type.prop" of the element it is set on, or
// "model:<file>.key" for a key of a JS object (a model's entry).
QString sinkOf(const View& v, const Binding& b)
{
  if (b.declared) return b.owner + "." + b.prop;
  if (b.type.isEmpty()) return "model:" + v.rel + "." + b.prop;
  return b.type + "." + b.prop;
}

struct Finding {
  QString where;
  QString name;
  QString painter;
};

struct Scan {
  int checked = 0;
  QList<Finding> missing;
  QStringList unplaced;  // icon bindings whose set the scan cannot tell
};

Scan scanViews(const QList<View>& views, const IconSets& sets)
{
  QHash<QString, QString> painterOf;  // sink → painter
  for (const QString& p : sets.byPainter.keys()) painterOf.insert(p + ".name", p);
  painterOf.insert("KitIcon.fallbackName", "KitIcon");
  QList<std::tuple<const View*, QString, QString>> maps;  // (view, map property, painter)
  for (bool grew = true; grew;) {
    grew = false;
    for (const View& v : views) {
      for (const Binding& b : v.bindings) {
        const QString painter = painterOf.value(sinkOf(v, b));
        if (painter.isEmpty()) continue;
        for (const Ref& r : valueRefs(b.expr)) {
          QStringList sinks;
          if (r.qualifier == QLatin1String("modelData") || r.qualifier == QLatin1String("model")) {
            sinks.append("model:" + v.rel + "." + r.name);
          } else {
            for (const auto& [owner, prop] : v.declared)
              if (prop == r.name) sinks.append(owner + "." + prop);
          }
          if (r.indexed) {
            const auto entry = std::make_tuple(&v, r.name, painter);
            if (!maps.contains(entry)) maps.append(entry);
            continue;
          }
          for (const QString& sink : sinks) {
            if (painterOf.contains(sink)) continue;
            painterOf.insert(sink, painter);
            grew = true;
          }
        }
      }
    }
  }
  Scan out;
  const auto check = [&](const QString& where, const QString& name, const QString& painter) {
    ++out.checked;
    if (!sets.byPainter.value(painter)(name)) out.missing.append({where, name, painter});
  };
  for (const View& v : views) {
    for (const Binding& b : v.bindings) {
      QStringList names = valueLiterals(b.expr);
      names.removeAll(QString());
      if (names.isEmpty()) continue;
      const QString where = v.rel + ":" + QString::number(b.line);
      const QString painter = painterOf.value(sinkOf(v, b));
      if (painter.isEmpty()) {
        if (b.prop != QLatin1String("name")) out.unplaced.append(where + " " + b.prop + ": " + b.expr);
        continue;
      }
      for (const QString& n : names) check(where, n, painter);
    }
  }
  // A map a binding indexes: `property var primaryIcons: ({ "probe": "search" })`.
  for (const auto& [v, prop, painter] : maps) {
    const QRegularExpression map(QStringLiteral(R"(property\s+var\s+%1\s*:\s*\(\{([^}]*)\}\))").arg(prop));
    const auto m = map.match(v->text);
    if (!m.hasMatch()) {
      out.unplaced.append(v->rel + " " + prop + "[...]");
      continue;
    }
    static const QRegularExpression value(QStringLiteral(R"re(:\s*"([^"]+)")re"));
    for (auto it = value.globalMatch(m.captured(1)); it.hasNext();)
      check(v->rel + " " + prop, it.next().captured(1), painter);
  }
  return out;
}

TEST(QmlIconNames, TheScanFollowsANameToItsSet)
{
  const auto one = [](const QString& rel, const QString& text) {
    QTemporaryDir dir;
    QFile f(dir.filePath("x.qml"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    f.close();
    return readView(dir.filePath("x.qml"), rel);
  };
  IconSets sets;
  sets.byPainter.insert("KitIcon", [](const QString& n) { return n == u"print" || n == u"check"; });
  const QList<View> views = {
      one("Btn.qml", "Item { id: btn; property string icon\n KitIcon { name: btn.icon } }"),
      one("Page.qml",
          "Item {\n"
          "  Btn { icon: \"print\" }\n"
          "  Btn { icon: ok ? \"check\" : \"tune\" }\n"           // tune is missing
          "  KitIcon { name: state === \"scale\" ? \"check\" : \"print\" }\n"  // compared, not drawn
          "  // KitIcon { name: \"gone\" }\n"
          "  Repeater { model: [ { icon: \"receipt\" } ]; KitIcon { name: modelData.icon } }\n"
          "  readonly property var icons: ({ \"a\": \"print\", \"b\": \"people\" })\n"
          "  KitIcon { name: icons[key] }\n"
          "  Widget { icon: \"lost\" }\n"
          "}\n"),
  };
  const Scan s = scanViews(views, sets);
  QStringList missing;
  for (const Finding& f : s.missing) missing.append(f.name + "@" + f.where);
  missing.sort();
  EXPECT_EQ(missing, QStringList({"people@Page.qml icons", "receipt@Page.qml:6", "tune@Page.qml:3"}));
  EXPECT_EQ(s.unplaced, QStringList({"Page.qml:9 icon: \"lost\""}));
}

TEST(QmlIconNames, EveryIconNameAViewWritesIsInItsSet)
{
  const QList<View> views = readViews();
  ASSERT_GT(views.size(), 300);  // the views were found
  const Scan s = scanViews(views, iconSets());
  EXPECT_GT(s.checked, 300);
  for (const Finding& f : s.missing)
    ADD_FAILURE() << f.where.toStdString() << ": \"" << f.name.toStdString() << "\" is not an icon of "
                  << f.painter.toStdString() << ", which draws it as "
                  << (f.painter == u"KitIcon" ? "a dot" : "nothing");
  // A new component that hands its icon on some other way: teach the scan.
  for (const QString& u : s.unplaced) ADD_FAILURE() << "no icon set known for " << u.toStdString();
}

// The confirmations the C++ asks for name their icon for the dialog's
// KitIcon: `ConfirmRequest ask; ask.icon = QStringLiteral("delete");`.
TEST(QmlIconNames, EveryIconAConfirmationNamesIsInTheKit)
{
  static const QRegularExpression request(QStringLiteral(R"(\bConfirmRequest\s+(\w+)\s*[;{])"));
  static const QRegularExpression literal(QStringLiteral(R"re(QStringLiteral\("([^"]*)"\))re"));
  const QString root = vtest::sourceDir() + "/src/app";
  int checked = 0;
  QDirIterator it(root, {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(f.readAll());
    QSet<QString> vars;
    for (auto m = request.globalMatch(text); m.hasNext();) vars.insert(m.next().captured(1));
    for (const QString& var : vars) {
      const QRegularExpression set(QStringLiteral(R"((?<![\w.])%1\.icon\s*=\s*([^;]*);)").arg(var));
      for (auto m = set.globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        for (auto l = literal.globalMatch(hit.captured(1)); l.hasNext();) {
          const QString name = l.next().captured(1);
          ++checked;
          EXPECT_TRUE(KitIcon::hasIcon(name))
              << path.mid(root.size() + 1).toStdString() << ":" << text.left(hit.capturedStart()).count('\n') + 1
              << ": \"" << name.toStdString() << "\" is not an icon of KitIcon, which draws it as a dot";
        }
      }
    }
  }
  EXPECT_GT(checked, 20);
}

}  // namespace vel::qml_icon_scan

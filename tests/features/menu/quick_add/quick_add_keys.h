#pragma once
// Typing into a window as a hardware keyboard does, one key a character,
// also for Arabic-Indic and Persian digits (Qt Test types texts into
// widgets only).
#include <QTest>
#include <QWindow>

namespace vtest {

inline void typeQuickAddText(QWindow* window, const QString& text)
{
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    Qt::Key key = Qt::Key_unknown;
    if (u >= u'0' && u <= u'9') key = Qt::Key(Qt::Key_0 + (u - u'0'));
    else if (u >= u'a' && u <= u'z') key = Qt::Key(Qt::Key_A + (u - u'a'));
    else if (u >= u'A' && u <= u'Z') key = Qt::Key(Qt::Key_A + (u - u'A'));
    else if (u == u' ') key = Qt::Key_Space;
    else if (u == u'.') key = Qt::Key_Period;
    else if (u == u',') key = Qt::Key_Comma;
    else if (u == u'-') key = Qt::Key_Minus;
    QTest::sendKeyEvent(QTest::Click, window, key, QString(c), Qt::NoModifier);
  }
}

}  // namespace vtest

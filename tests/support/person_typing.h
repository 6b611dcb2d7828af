#pragma once
// Keys as a person types them: one key a character, also Arabic-Indic and
// Persian digits (Qt Test types texts into widgets only), each a person's
// pause after the one before on the till's clock. Typed faster, three keys
// in a row are a keyboard-wedge scanner's burst to the till, and its
// scanner swallows them.
#include <QTest>
#include <QWindow>

#include <optional>

#include "core/time/clock.h"

namespace vtest {

inline constexpr qint64 kPersonKeyGapMs = 150;

// Into `window`, with `clock` moved on between the keys. Without one (the
// test's clock is the wall's), a clock of its own stands in for the typing,
// and the short waits the keys started (a search's pause) run out on it
// before the wall's time comes back.
inline void typeAsAPerson(QWindow* window, const QString& text, vel::FakeClock* clock = nullptr)
{
  std::optional<vel::FakeClock> own;
  if (!clock && !vel::Clock::isFake()) clock = &own.emplace(QDateTime::currentDateTimeUtc());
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
    else if (u == u'@') key = Qt::Key_At;
    else if (u == u':') key = Qt::Key_Colon;
    QTest::sendKeyEvent(QTest::Click, window, key, QString(c), Qt::NoModifier);
    if (clock) clock->advance(kPersonKeyGapMs);
  }
  if (own) own->advance(2000);
}

// Control+A as a keyboard sends it: its text is the control character
// U+0001, which the till's scanner leaves alone. Qt Test would give the
// chord the text "a", a letter that can join the keys typed just before and
// after it into a burst that the scanner swallows.
inline void selectAllAsAPerson(QWindow* window)
{
  QTest::sendKeyEvent(QTest::Click, window, Qt::Key_A, QString(QChar(0x01)), Qt::ControlModifier);
}

}  // namespace vtest

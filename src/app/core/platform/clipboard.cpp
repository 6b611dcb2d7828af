/*
 * Asks Qt for the clipboard on each call instead of keeping a pointer, so its absence is handled
 * call by call.
 */
#include "core/platform/clipboard.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace vel {

QString SystemClipboard::text()
{
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text() : QString();
}

void SystemClipboard::setText(const QString& text)
{
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

}  // namespace vel

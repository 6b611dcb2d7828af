#pragma once
// The till's "lang" ("ar" until one is set): the language the back end is
// asked to answer in and the server's messages are picked by. The process's,
// like the UI language, since the error texts read it on any thread; the
// text tables set it wherever "lang" is written.
#include <QtCore/QString>

namespace vel {

QString answerLanguage();
void setAnswerLanguage(const QString& lang);

}  // namespace vel

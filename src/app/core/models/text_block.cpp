#include "core/models/text_block.h"

#include <cstring>
#include <vector>

namespace vel {

void packTexts(const std::vector<QString*>& texts)
{
  std::vector<QString*> own;
  own.reserve(texts.size());
  qsizetype room = 0;
  for (QString* t : texts) {
    if (!t || t->isEmpty() || !t->isDetached()) continue;
    own.push_back(t);
    room += t->size() + 1;
  }
  if (own.size() < 2) return;
  // The last text's zero is the block's own.
  QString block(room - 1, Qt::Uninitialized);
  char16_t* const start = block.data_ptr().data();
  char16_t* at = start;
  for (const QString* text : own) {
    std::memcpy(at, text->constData(), size_t(text->size()) * sizeof(char16_t));
    at += text->size();
    *at++ = u'\0';
  }
  at = start;
  for (QString* text : own) {
    // A copy of the block's pointer holds one more reference to it; only
    // where it points and how far change.
    QString::DataPointer part = block.data_ptr();
    part.ptr = at;
    part.size = text->size();
    at += text->size() + 1;
    *text = QString(std::move(part));
  }
}

}  // namespace vel

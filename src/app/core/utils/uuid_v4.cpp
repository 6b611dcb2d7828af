#include "core/utils/uuid_v4.h"

#include <QtCore/QRandomGenerator>

namespace vel {

QByteArray secureRandomBytes(int n)
{
  QByteArray out(n, Qt::Uninitialized);
  // system() is the OS source (getrandom / BCryptGenRandom), never a seeded
  // PRNG, so the result is fit for identifiers that must not collide.
  auto* gen = QRandomGenerator::system();
  int i = 0;
  while (i < n) {
    quint32 word = gen->generate();
    for (int k = 0; k < 4 && i < n; ++k, ++i) {
      out[i] = static_cast<char>(word & 0xFF);
      word >>= 8;
    }
  }
  return out;
}

QString generateUuidV4()
{
  QByteArray b = secureRandomBytes(16);
  b[6] = static_cast<char>((static_cast<quint8>(b[6]) & 0x0F) | 0x40);
  b[8] = static_cast<char>((static_cast<quint8>(b[8]) & 0x3F) | 0x80);
  const QByteArray hex = b.toHex();
  QString out;
  out.reserve(36);
  out += QLatin1String(hex.mid(0, 8));
  out += QLatin1Char('-');
  out += QLatin1String(hex.mid(8, 4));
  out += QLatin1Char('-');
  out += QLatin1String(hex.mid(12, 4));
  out += QLatin1Char('-');
  out += QLatin1String(hex.mid(16, 4));
  out += QLatin1Char('-');
  out += QLatin1String(hex.mid(20, 12));
  return out;
}

}  // namespace vel

#pragma once
// Random identifiers (idempotency keys, client ids) from the system's
// cryptographically secure source.
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace vel {

// `n` bytes from the operating system's secure random source.
QByteArray secureRandomBytes(int n);

// A version 4 UUID in its 36-character lower-case 8-4-4-4-12 form.
QString generateUuidV4();

}  // namespace vel

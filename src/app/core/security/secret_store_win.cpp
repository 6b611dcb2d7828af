// DPAPI sealing of the secret file: only the Windows user who sealed the bytes
// can unseal them (CRYPTPROTECT_UI_FORBIDDEN: the till never shows a prompt).
#ifdef _WIN32
#include "core/security/secret_store.h"

#include <windows.h>
#include <dpapi.h>

#ifdef _MSC_VER
#pragma comment(lib, "crypt32.lib")
#endif

namespace vel {

namespace {
std::optional<QByteArray> takeBlob(DATA_BLOB& out) {
  QByteArray bytes(reinterpret_cast<const char*>(out.pbData), static_cast<qsizetype>(out.cbData));
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return bytes;
}
}  // namespace

std::optional<QByteArray> dpapiProtect(const QByteArray& plain) {
  DATA_BLOB in{static_cast<DWORD>(plain.size()),
               reinterpret_cast<BYTE*>(const_cast<char*>(plain.constData()))};
  DATA_BLOB out{};
  if (!CryptProtectData(&in, L"Velmora POS", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    return std::nullopt;
  return takeBlob(out);
}

std::optional<QByteArray> dpapiUnprotect(const QByteArray& sealed) {
  DATA_BLOB in{static_cast<DWORD>(sealed.size()),
               reinterpret_cast<BYTE*>(const_cast<char*>(sealed.constData()))};
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    return std::nullopt;
  return takeBlob(out);
}

}  // namespace vel
#endif

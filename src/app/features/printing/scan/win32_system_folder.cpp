/*
 * Asks Windows for its system folder and returns the path, or an empty string when the call fails.
 */
#include "features/printing/scan/win32_system_folder.h"

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vel::win32 {

std::wstring systemFolder()
{
  wchar_t buffer[MAX_PATH + 1] = {};
  const UINT n = GetSystemDirectoryW(buffer, MAX_PATH + 1);
  // On success n leaves out the closing null; for a buffer that is too small it is the size
  // needed, and no path was written.
  if (n == 0 || n > MAX_PATH) return std::wstring();
  return std::wstring(buffer, n);
}

}  // namespace vel::win32

#endif

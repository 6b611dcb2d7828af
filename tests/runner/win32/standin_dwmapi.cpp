// A stand-in dwmapi.dll (wine is told to prefer it): it notes every window
// attribute the program sets, as "attribute=value" lines in the file
// VELMORA_DWM_LOG names.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

extern "C" __declspec(dllexport) HRESULT WINAPI DwmSetWindowAttribute(HWND, DWORD attribute, LPCVOID value,
                                                                      DWORD size) {
  const char* log = std::getenv("VELMORA_DWM_LOG");
  if (!log) return S_OK;
  FILE* f = std::fopen(log, "ab");
  if (!f) return S_OK;
  const int shown = size == sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1;
  std::fprintf(f, "%lu=%d\n", static_cast<unsigned long>(attribute), shown);
  std::fclose(f);
  return S_OK;
}

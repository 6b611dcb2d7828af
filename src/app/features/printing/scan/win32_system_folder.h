#pragma once
// Windows' own system folder (System32), where the scan's commands are run
// from by full path (Windows only; plain C++ so that mingw-w64 checks it).
#include <string>

#ifdef _WIN32

namespace vel::win32 {

// Empty when the system does not tell it.
std::wstring systemFolder();

}  // namespace vel::win32

#endif

#pragma once
// The real Win32 functions behind the spooler's call table (Windows only).
#include <memory>

#include "features/printing/services/spooler/win32_spooler_calls.h"

#ifdef _WIN32

namespace vel::win32 {

std::unique_ptr<SpoolerCalls> nativeSpoolerCalls();

}  // namespace vel::win32

#endif

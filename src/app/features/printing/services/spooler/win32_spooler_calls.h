#pragma once
// The Win32 calls the spooler layer makes, as one table. Windows builds fill
// it with the real functions (win32_native_calls); tests on any system fill
// it with a fake that records the order of calls and can fail any of them.
//
// Plain C++ without Qt or <windows.h>, so that it and the layer on top of it
// compile for Windows without a Windows build of Qt. The types keep the
// Win32 widths: a DWORD is 32 bits, a BOOL an int, handles are pointers.
#include <cstdint>

namespace vel::win32 {

using Handle = void*;
using Dword = std::uint32_t;
using Bool = int;

// INVALID_HANDLE_VALUE.
inline Handle invalidHandle() { return reinterpret_cast<Handle>(~std::uintptr_t(0)); }

// One PRINTER_INFO_2W entry, the fields the till reads.
struct PrinterRecord {
  const wchar_t* name = nullptr;
  const wchar_t* port = nullptr;
  const wchar_t* driver = nullptr;
  Dword status = 0;
  Dword attributes = 0;
};

// DOC_INFO_1W.
struct DocInfo {
  const wchar_t* documentName = nullptr;
  const wchar_t* outputFile = nullptr;
  const wchar_t* dataType = nullptr;
};

// COMMTIMEOUTS.
struct CommTimeouts {
  Dword readIntervalTimeout = 0;
  Dword readTotalTimeoutMultiplier = 0;
  Dword readTotalTimeoutConstant = 0;
  Dword writeTotalTimeoutMultiplier = 0;
  Dword writeTotalTimeoutConstant = 0;
};

// GetDeviceCaps indexes.
enum class DeviceCap : int {
  physicalWidth = 110,
  physicalHeight = 111,
  physicalOffsetX = 112,
  physicalOffsetY = 113,
};

inline constexpr Dword enumLocalAndConnections = 0x2 | 0x4;
inline constexpr Dword genericReadWrite = 0xC0000000u;
inline constexpr Dword shareReadWrite = 3;
inline constexpr Dword openExisting = 3;
inline constexpr Dword attributeNormal = 0x80;

class SpoolerCalls {
 public:
  virtual ~SpoolerCalls() = default;

  // EnumPrintersW with no server name.
  virtual Bool enumPrinters(Dword flags, Dword level, unsigned char* buffer, Dword size, Dword* needed,
                            Dword* returned) = 0;
  // Entry `index` of the PRINTER_INFO_2W array enumPrinters wrote to `buffer`.
  virtual PrinterRecord printerRecordAt(const unsigned char* buffer, Dword index) = 0;
  virtual Bool getDefaultPrinter(wchar_t* buffer, Dword* size) = 0;
  // OpenPrinterW with no defaults.
  virtual Bool openPrinter(const wchar_t* name, Handle* printer) = 0;
  virtual Bool closePrinter(Handle printer) = 0;
  virtual Dword startDocPrinter(Handle printer, Dword level, const DocInfo* info) = 0;
  virtual Bool startPagePrinter(Handle printer) = 0;
  virtual Bool writePrinter(Handle printer, const void* data, Dword length, Dword* written) = 0;
  virtual Bool endPagePrinter(Handle printer) = 0;
  virtual Bool endDocPrinter(Handle printer) = 0;

  // CreateFileW with no security attributes and no template.
  virtual Handle createFile(const wchar_t* path, Dword access, Dword share, Dword disposition, Dword flags) = 0;
  virtual Bool setCommTimeouts(Handle file, const CommTimeouts* timeouts) = 0;
  // WriteFile with no overlapped record.
  virtual Bool writeFile(Handle file, const void* data, Dword length, Dword* written) = 0;
  virtual Bool closeHandle(Handle file) = 0;
  virtual Dword queryDosDevice(const wchar_t* device, wchar_t* target, Dword max) = 0;
  virtual Dword lastError() = 0;

  // A printer device context with the printer's own settings
  // (CreateDCW "WINSPOOL" with no DEVMODE), and the GDI document calls.
  virtual Handle createPrinterDc(const wchar_t* printer) = 0;
  virtual Bool deleteDc(Handle dc) = 0;
  // StartDocW: the job id, or 0 or less when the job was refused.
  virtual int startDoc(Handle dc, const wchar_t* documentName) = 0;
  virtual int startPage(Handle dc) = 0;
  virtual int endPage(Handle dc) = 0;
  virtual int endDoc(Handle dc) = 0;
  virtual int abortDoc(Handle dc) = 0;
  virtual int deviceCaps(Handle dc, DeviceCap cap) = 0;
  // StretchDIBits of a top-down 32-bit BGRA picture; 0 (GDI_ERROR aside) on failure.
  virtual int stretchBitmap(Handle dc, int x, int y, int width, int height, const unsigned char* bgra, int sourceWidth,
                            int sourceHeight) = 0;
};

}  // namespace vel::win32

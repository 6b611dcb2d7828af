#include "features/printing/services/spooler/win32_native_calls.h"

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winspool.h>

#include <memory>

namespace vel::win32 {

namespace {

static_assert(sizeof(Dword) == sizeof(DWORD));
static_assert(sizeof(Bool) == sizeof(BOOL));

LPWSTR nativeText(const wchar_t* text) { return const_cast<LPWSTR>(text); }

class NativeSpoolerCalls final : public SpoolerCalls {
 public:
  Bool enumPrinters(Dword flags, Dword level, unsigned char* buffer, Dword size, Dword* needed,
                    Dword* returned) override {
    DWORD n = 0;
    DWORD r = 0;
    const BOOL ok = EnumPrintersW(flags, nullptr, level, buffer, size, &n, &r);
    *needed = n;
    *returned = r;
    return ok;
  }
  PrinterRecord printerRecordAt(const unsigned char* buffer, Dword index) override {
    const auto* entry = reinterpret_cast<const PRINTER_INFO_2W*>(buffer) + index;
    return PrinterRecord{entry->pPrinterName, entry->pPortName, entry->pDriverName, entry->Status, entry->Attributes};
  }
  Bool getDefaultPrinter(wchar_t* buffer, Dword* size) override {
    DWORD n = *size;
    const BOOL ok = GetDefaultPrinterW(buffer, &n);
    *size = n;
    return ok;
  }
  Bool openPrinter(const wchar_t* name, Handle* printer) override {
    HANDLE h = nullptr;
    const BOOL ok = OpenPrinterW(nativeText(name), &h, nullptr);
    *printer = h;
    return ok;
  }
  Bool closePrinter(Handle printer) override { return ClosePrinter(printer); }
  Dword startDocPrinter(Handle printer, Dword level, const DocInfo* info) override {
    DOC_INFO_1W doc{};
    doc.pDocName = nativeText(info->documentName);
    doc.pOutputFile = nativeText(info->outputFile);
    doc.pDatatype = nativeText(info->dataType);
    return StartDocPrinterW(printer, level, reinterpret_cast<LPBYTE>(&doc));
  }
  Bool startPagePrinter(Handle printer) override { return StartPagePrinter(printer); }
  Bool writePrinter(Handle printer, const void* data, Dword length, Dword* written) override {
    DWORD n = 0;
    const BOOL ok = WritePrinter(printer, const_cast<void*>(data), length, &n);
    *written = n;
    return ok;
  }
  Bool endPagePrinter(Handle printer) override { return EndPagePrinter(printer); }
  Bool endDocPrinter(Handle printer) override { return EndDocPrinter(printer); }
  Handle createFile(const wchar_t* path, Dword access, Dword share, Dword disposition, Dword flags) override {
    return CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
  }
  Bool setCommTimeouts(Handle file, const CommTimeouts* timeouts) override {
    COMMTIMEOUTS native{};
    native.ReadIntervalTimeout = timeouts->readIntervalTimeout;
    native.ReadTotalTimeoutMultiplier = timeouts->readTotalTimeoutMultiplier;
    native.ReadTotalTimeoutConstant = timeouts->readTotalTimeoutConstant;
    native.WriteTotalTimeoutMultiplier = timeouts->writeTotalTimeoutMultiplier;
    native.WriteTotalTimeoutConstant = timeouts->writeTotalTimeoutConstant;
    return SetCommTimeouts(file, &native);
  }
  Bool writeFile(Handle file, const void* data, Dword length, Dword* written) override {
    DWORD n = 0;
    const BOOL ok = WriteFile(file, data, length, &n, nullptr);
    *written = n;
    return ok;
  }
  Bool closeHandle(Handle file) override { return CloseHandle(file); }
  Dword queryDosDevice(const wchar_t* device, wchar_t* target, Dword max) override {
    return QueryDosDeviceW(device, target, max);
  }
  Dword lastError() override { return GetLastError(); }

  Handle createPrinterDc(const wchar_t* printer) override { return CreateDCW(L"WINSPOOL", printer, nullptr, nullptr); }
  Bool deleteDc(Handle dc) override { return DeleteDC(static_cast<HDC>(dc)); }
  int startDoc(Handle dc, const wchar_t* documentName) override {
    DOCINFOW doc{};
    doc.cbSize = sizeof(doc);
    doc.lpszDocName = documentName;
    return StartDocW(static_cast<HDC>(dc), &doc);
  }
  int startPage(Handle dc) override { return StartPage(static_cast<HDC>(dc)); }
  int endPage(Handle dc) override { return EndPage(static_cast<HDC>(dc)); }
  int endDoc(Handle dc) override { return EndDoc(static_cast<HDC>(dc)); }
  int abortDoc(Handle dc) override { return AbortDoc(static_cast<HDC>(dc)); }
  int deviceCaps(Handle dc, DeviceCap cap) override { return GetDeviceCaps(static_cast<HDC>(dc), int(cap)); }
  int stretchBitmap(Handle dc, int x, int y, int width, int height, const unsigned char* bgra, int sourceWidth,
                    int sourceHeight) override {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = sourceWidth;
    info.bmiHeader.biHeight = -sourceHeight;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int lines = StretchDIBits(static_cast<HDC>(dc), x, y, width, height, 0, 0, sourceWidth, sourceHeight, bgra,
                                    &info, DIB_RGB_COLORS, SRCCOPY);
    return lines == int(GDI_ERROR) ? 0 : lines;
  }
};

}  // namespace

std::unique_ptr<SpoolerCalls> nativeSpoolerCalls() { return std::make_unique<NativeSpoolerCalls>(); }

}  // namespace vel::win32

#endif

#pragma once
// The Windows spooler and device writes, over the table of Win32 calls:
// the order of calls, their arguments and the clean-up on every path.
// Plain C++ (no Qt), so it compiles for Windows without a Windows Qt and
// runs in tests on any system over a fake table.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "features/printing/services/spooler/win32_spooler_calls.h"

namespace vel::win32 {

class SpoolerFailure : public std::runtime_error {
 public:
  // `documentStarted`: StartDocPrinter had succeeded before the failure.
  explicit SpoolerFailure(const std::string& message, bool documentStarted = false)
      : std::runtime_error(message), documentStarted_(documentStarted) {}
  bool documentStarted() const { return documentStarted_; }

 private:
  bool documentStarted_ = false;
};

struct RawQueue {
  std::wstring name;
  std::wstring port;
  std::wstring driver;
  Dword status = 0;
  Dword attributes = 0;
};

// One sheet to draw on a printer page: a top-down 32-bit BGRA picture
// stretched over the whole physical page.
struct SheetBitmap {
  int width = 0;
  int height = 0;
  const unsigned char* bgra = nullptr;
};

class RawSpooler {
 public:
  explicit RawSpooler(SpoolerCalls& calls) : calls_(calls) {}

  // Every local and connected queue; any failure gives an empty list.
  std::vector<RawQueue> list();
  // The default printer, or empty text.
  std::wstring defaultName();
  bool canOpen(const std::wstring& name);
  bool dosDeviceExists(const std::wstring& device);
  // One RAW document of one page with one WritePrinter; throws SpoolerFailure.
  void writeSpooler(const std::wstring& name, const unsigned char* data, std::size_t length, const std::wstring& job);
  // A COM port (opened as \\.\COMn) or a \\?\ path, one WriteFile; throws SpoolerFailure.
  void writeDevice(const std::wstring& path, const unsigned char* data, std::size_t length);
  // The sheets as one GDI document through the printer's driver; answers
  // whether the job was accepted (a job id and a finished document).
  bool printSheets(const std::wstring& name, const std::wstring& job, const std::vector<SheetBitmap>& sheets);

 private:
  SpoolerCalls& calls_;
};

}  // namespace vel::win32

/*
 * Runs queue queries, raw writes and sheet printing through calls_, the table of system calls
 * handed to RawSpooler. The list, default-name and open checks turn a failed call or an exception
 * into an empty or false answer, while the two write methods throw SpoolerFailure with the
 * system's error code. The methods share nothing but calls_, and the method that opens a handle
 * also closes it. Error codes are read before the clean-up calls, which may replace them.
 */
#include "features/printing/services/spooler/win32_raw_spooler.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace vel::win32 {

namespace {

std::string win32Number(unsigned long long value) { return std::to_string(value); }

// The stream in one native buffer of at least one byte, so an empty stream
// still makes a document.
std::vector<unsigned char> win32NativeCopy(const unsigned char* data, std::size_t length) {
  std::vector<unsigned char> buffer(std::max<std::size_t>(length, 1), 0);
  if (length > 0)
    std::memcpy(buffer.data(), data, length);
  return buffer;
}

std::wstring win32Text(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

}  // namespace

std::vector<RawQueue> RawSpooler::list() {
  try {
    Dword needed = 0;
    Dword returned = 0;
    // This first call passes no buffer and is made for `needed` alone, so its result is ignored. A
    // size of 0 means there is nothing to read.
    calls_.enumPrinters(enumLocalAndConnections, 2, nullptr, 0, &needed, &returned);
    if (needed == 0)
      return {};
    std::vector<unsigned char> buffer(needed, 0);
    returned = 0;
    // The count must come from this second call. If the queues grew since the sizing call and no
    // longer fit, it fails and the list is empty.
    if (!calls_.enumPrinters(enumLocalAndConnections, 2, buffer.data(), needed, &needed, &returned))
      return {};
    std::vector<RawQueue> out;
    out.reserve(returned);
    for (Dword i = 0; i < returned; ++i) {
      const PrinterRecord record = calls_.printerRecordAt(buffer.data(), i);
      // The record's text pointers lead into `buffer`, so the text is copied before the buffer
      // goes. A null field becomes empty text.
      out.push_back(RawQueue{win32Text(record.name), win32Text(record.port), win32Text(record.driver), record.status,
                             record.attributes});
    }
    return out;
  } catch (...) {
    return {};
  }
}

std::wstring RawSpooler::defaultName() {
  try {
    std::vector<wchar_t> buffer(512, L'\0');
    Dword size = 512;
    if (!calls_.getDefaultPrinter(buffer.data(), &size))
      return {};
    // Forces a terminator, so the conversion below cannot run past the buffer.
    buffer.back() = L'\0';
    return std::wstring(buffer.data());
  } catch (...) {
    return {};
  }
}

bool RawSpooler::canOpen(const std::wstring& name) {
  try {
    Handle printer = nullptr;
    if (!calls_.openPrinter(name.c_str(), &printer))
      return false;
    calls_.closePrinter(printer);
    return true;
  } catch (...) {
    return false;
  }
}

bool RawSpooler::dosDeviceExists(const std::wstring& device) {
  std::vector<wchar_t> target(512, L'\0');
  // The target text is thrown away: a count of 0, for whatever reason, means the device is not
  // there.
  return calls_.queryDosDevice(device.c_str(), target.data(), 512) != 0;
}

void RawSpooler::writeSpooler(const std::wstring& name, const unsigned char* data, std::size_t length,
                              const std::wstring& job) {
  Handle printer = nullptr;
  if (!calls_.openPrinter(name.c_str(), &printer))
    throw SpoolerFailure("OpenPrinter failed (" + win32Number(calls_.lastError()) + ")");
  // Kept in a local because `doc` holds bare pointers, which must stay valid through
  // StartDocPrinter.
  const std::wstring dataType = L"RAW";
  DocInfo doc;
  doc.documentName = job.c_str();
  doc.outputFile = nullptr;
  doc.dataType = dataType.c_str();
  if (calls_.startDocPrinter(printer, 1, &doc) == 0) {
    const std::string failure = "StartDocPrinter failed (" + win32Number(calls_.lastError()) + ")";
    calls_.closePrinter(printer);
    throw SpoolerFailure(failure);
  }
  // A failed write is kept as text and thrown after the clean-up. Thrown inside the try, it would
  // be caught below and the clean-up calls made there.
  std::string failure;
  try {
    calls_.startPagePrinter(printer);
    std::vector<unsigned char> buffer = win32NativeCopy(data, length);
    const Dword wanted = static_cast<Dword>(length);
    Dword written = 0;
    const Bool ok = calls_.writePrinter(printer, buffer.data(), wanted, &written);
    // Read at once: the calls after it may set their own code.
    const Dword error = (!ok || written != wanted) ? calls_.lastError() : 0;
    calls_.endPagePrinter(printer);
    // A short write fails even when the call reports success: 1024 of 4096 bytes gives
    // "WritePrinter wrote 1024/4096 (code)". An empty stream wants 0 bytes, so 0 written is a
    // success.
    if (!ok || written != wanted)
      failure = "WritePrinter wrote " + win32Number(written) + "/" + win32Number(wanted) + " (" + win32Number(error) + ")";
  } catch (...) {
    calls_.endDocPrinter(printer);
    calls_.closePrinter(printer);
    throw;
  }
  calls_.endDocPrinter(printer);
  calls_.closePrinter(printer);
  // True tells the caller that a document was already open, so part of it may have been queued and
  // a repeat could print twice.
  if (!failure.empty())
    throw SpoolerFailure(failure, true);
}

void RawSpooler::writeDevice(const std::wstring& path, const unsigned char* data, std::size_t length) {
  // "COM12" is opened as "\\.\COM12", the form Windows needs for ports above COM9. A path that
  // already starts with "\\?\" is opened unchanged.
  const bool verbatim = path.rfind(L"\\\\?\\", 0) == 0;
  const std::wstring opened = verbatim ? path : L"\\\\.\\" + path;
  const Handle file = calls_.createFile(opened.c_str(), genericReadWrite, shareReadWrite, openExisting, attributeNormal);
  if (file == invalidHandle() || file == nullptr)
    throw SpoolerFailure("CreateFile failed (" + win32Number(calls_.lastError()) + ")");
  std::string failure;
  try {
    if (!verbatim) {
      CommTimeouts timeouts;
      timeouts.readIntervalTimeout = 0;
      timeouts.readTotalTimeoutMultiplier = 0;
      timeouts.readTotalTimeoutConstant = 500;
      // The write limit is 1 ms a byte plus 8000 ms, so 2000 bytes may take 10 seconds. It keeps a
      // silent port from blocking the worker for good.
      timeouts.writeTotalTimeoutMultiplier = 1;
      timeouts.writeTotalTimeoutConstant = 8000;
      calls_.setCommTimeouts(file, &timeouts);
    }
    std::vector<unsigned char> buffer = win32NativeCopy(data, length);
    const Dword wanted = static_cast<Dword>(length);
    Dword written = 0;
    const Bool ok = calls_.writeFile(file, buffer.data(), wanted, &written);
    if (!ok || written != wanted)
      failure = "WriteFile wrote " + win32Number(written) + "/" + win32Number(wanted) + " (" +
                win32Number(calls_.lastError()) + ")";
  } catch (...) {
    calls_.closeHandle(file);
    throw;
  }
  calls_.closeHandle(file);
  if (!failure.empty())
    throw SpoolerFailure(failure);
}

bool RawSpooler::printSheets(const std::wstring& name, const std::wstring& job, const std::vector<SheetBitmap>& sheets) {
  const Handle dc = calls_.createPrinterDc(name.c_str());
  if (!dc)
    return false;
  bool accepted = false;
  try {
    if (calls_.startDoc(dc, job.c_str()) > 0) {
      const int width = calls_.deviceCaps(dc, DeviceCap::physicalWidth);
      const int height = calls_.deviceCaps(dc, DeviceCap::physicalHeight);
      // The offsets are the unprintable margins in device pixels. With offsets of 100 and 50 the
      // picture is drawn from (-100, -50), which is the paper's own corner.
      const int offsetX = calls_.deviceCaps(dc, DeviceCap::physicalOffsetX);
      const int offsetY = calls_.deviceCaps(dc, DeviceCap::physicalOffsetY);
      bool drawn = true;
      for (const SheetBitmap& sheet : sheets) {
        if (calls_.startPage(dc) <= 0) {
          drawn = false;
          break;
        }
        // The sheet covers the paper; the device's origin is the printable corner.
        const bool copied = calls_.stretchBitmap(dc, -offsetX, -offsetY, width, height, sheet.bgra, sheet.width,
                                                 sheet.height) > 0;
        // endPage stands first in the condition so that the page is closed even when the copy
        // failed.
        if (calls_.endPage(dc) <= 0 || !copied) {
          drawn = false;
          break;
        }
      }
      // One bad sheet aborts the whole document, and the sheets after it are not tried.
      if (drawn)
        accepted = calls_.endDoc(dc) > 0;
      else
        calls_.abortDoc(dc);
    }
  } catch (...) {
    calls_.deleteDc(dc);
    throw;
  }
  calls_.deleteDc(dc);
  return accepted;
}

}  // namespace vel::win32

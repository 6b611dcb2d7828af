#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "features/printing/services/spooler/win32_raw_spooler.h"

namespace vel::win32 {
namespace {

// A spooler and device layer that records every call in order, keeps what
// was written and fails the calls a test names.
class FakeWin32Calls final : public SpoolerCalls {
 public:
  std::vector<std::string> log;
  std::vector<std::string> failing;  // names of calls that fail
  Dword shortBy = 0;                 // a write takes this many bytes fewer
  Dword error = 1722;
  std::vector<PrinterRecord> printers;
  std::wstring defaultPrinter;
  std::vector<std::wstring> devices;  // DOS devices that exist
  std::vector<unsigned char> written;
  std::wstring opened;
  std::wstring docName;
  std::wstring dataType;
  CommTimeouts timeouts{};
  Dword enumSizeAsked = 1;
  int pages = 0;

  bool fails(const char* call) const {
    for (const auto& f : failing)
      if (f == call)
        return true;
    return false;
  }
  Bool step(const char* call) {
    log.emplace_back(call);
    return fails(call) ? 0 : 1;
  }

  Bool enumPrinters(Dword flags, Dword level, unsigned char* buffer, Dword size, Dword* needed,
                    Dword* returned) override {
    log.emplace_back(buffer ? "EnumPrinters(buffer)" : "EnumPrinters(size)");
    EXPECT_EQ(flags, 6u);
    EXPECT_EQ(level, 2u);
    *needed = Dword(printers.size() * sizeof(PrinterRecord));
    if (!buffer) {
      enumSizeAsked = size;
      *returned = 0;
      return 0;
    }
    if (fails("EnumPrinters(buffer)") || size < *needed)
      return 0;
    for (unsigned char* p = buffer; p < buffer + size; ++p)
      EXPECT_EQ(*p, 0) << "buffer not zeroed";
    std::memcpy(buffer, printers.data(), *needed);
    *returned = Dword(printers.size());
    return 1;
  }
  PrinterRecord printerRecordAt(const unsigned char* buffer, Dword index) override {
    PrinterRecord record;
    std::memcpy(&record, buffer + index * sizeof(PrinterRecord), sizeof(record));
    return record;
  }
  Bool getDefaultPrinter(wchar_t* buffer, Dword* size) override {
    EXPECT_EQ(*size, 512u);
    if (!step("GetDefaultPrinter"))
      return 0;
    std::wcsncpy(buffer, defaultPrinter.c_str(), *size);
    return 1;
  }
  Bool openPrinter(const wchar_t* name, Handle* printer) override {
    opened = name;
    *printer = reinterpret_cast<Handle>(0x10);
    return step("OpenPrinter");
  }
  Bool closePrinter(Handle printer) override {
    EXPECT_EQ(printer, reinterpret_cast<Handle>(0x10));
    return step("ClosePrinter");
  }
  Dword startDocPrinter(Handle, Dword level, const DocInfo* info) override {
    EXPECT_EQ(level, 1u);
    EXPECT_EQ(info->outputFile, nullptr);
    docName = info->documentName;
    dataType = info->dataType;
    return step("StartDocPrinter") ? 7 : 0;
  }
  Bool startPagePrinter(Handle) override { return step("StartPagePrinter"); }
  Bool writePrinter(Handle, const void* data, Dword length, Dword* count) override {
    return record("WritePrinter", data, length, count);
  }
  Bool endPagePrinter(Handle) override { return step("EndPagePrinter"); }
  Bool endDocPrinter(Handle) override { return step("EndDocPrinter"); }
  Handle createFile(const wchar_t* path, Dword access, Dword share, Dword disposition, Dword flags) override {
    opened = path;
    EXPECT_EQ(access, 0xC0000000u);
    EXPECT_EQ(share, 3u);
    EXPECT_EQ(disposition, 3u);
    EXPECT_EQ(flags, 0x80u);
    return step("CreateFile") ? reinterpret_cast<Handle>(0x20) : invalidHandle();
  }
  Bool setCommTimeouts(Handle, const CommTimeouts* t) override {
    timeouts = *t;
    return step("SetCommTimeouts");
  }
  Bool writeFile(Handle, const void* data, Dword length, Dword* count) override {
    return record("WriteFile", data, length, count);
  }
  Bool closeHandle(Handle file) override {
    EXPECT_EQ(file, reinterpret_cast<Handle>(0x20));
    return step("CloseHandle");
  }
  Dword queryDosDevice(const wchar_t* device, wchar_t*, Dword max) override {
    EXPECT_EQ(max, 512u);
    for (const auto& d : devices)
      if (d == device)
        return 12;
    return 0;
  }
  Dword lastError() override { return error; }

  Handle createPrinterDc(const wchar_t* printer) override {
    opened = printer;
    return step("CreateDC") ? reinterpret_cast<Handle>(0x30) : nullptr;
  }
  Bool deleteDc(Handle) override { return step("DeleteDC"); }
  int startDoc(Handle, const wchar_t* name) override {
    docName = name;
    return step("StartDoc") ? 42 : 0;
  }
  int startPage(Handle) override {
    ++pages;
    return step("StartPage");
  }
  int endPage(Handle) override { return step("EndPage"); }
  int endDoc(Handle) override { return step("EndDoc"); }
  int abortDoc(Handle) override { return step("AbortDoc"); }
  int deviceCaps(Handle, DeviceCap cap) override {
    switch (cap) {
      case DeviceCap::physicalWidth: return 4961;
      case DeviceCap::physicalHeight: return 7016;
      case DeviceCap::physicalOffsetX: return 50;
      case DeviceCap::physicalOffsetY: return 60;
    }
    return 0;
  }
  int stretchBitmap(Handle, int x, int y, int width, int height, const unsigned char*, int, int) override {
    EXPECT_EQ(x, -50);
    EXPECT_EQ(y, -60);
    EXPECT_EQ(width, 4961);
    EXPECT_EQ(height, 7016);
    return step("StretchDIBits") ? height : 0;
  }

 private:
  Bool record(const char* call, const void* data, Dword length, Dword* count) {
    log.emplace_back(call);
    const Dword taken = fails(call) ? 0 : length - std::min(length, shortBy);
    const auto* bytes = static_cast<const unsigned char*>(data);
    written.assign(bytes, bytes + taken);
    *count = taken;
    return fails(call) ? 0 : 1;
  }
};

using CallLog = std::vector<std::string>;

const unsigned char* win32TestBytes(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

TEST(Win32RawSpooler, ListAsksTheSizeThenReadsEveryEntry) {
  FakeWin32Calls calls;
  calls.printers = {PrinterRecord{L"POS-80", L"USB001", L"Generic / Text Only", 0x80, 0x400},
                    PrinterRecord{L"Nameless", nullptr, nullptr, 0, 0}};
  RawSpooler spooler(calls);
  const auto queues = spooler.list();
  EXPECT_EQ(calls.log, (CallLog{"EnumPrinters(size)", "EnumPrinters(buffer)"}));
  EXPECT_EQ(calls.enumSizeAsked, 0u);
  ASSERT_EQ(queues.size(), 2u);
  EXPECT_EQ(queues[0].name, L"POS-80");
  EXPECT_EQ(queues[0].port, L"USB001");
  EXPECT_EQ(queues[0].driver, L"Generic / Text Only");
  EXPECT_EQ(queues[0].status, 0x80u);
  EXPECT_EQ(queues[0].attributes, 0x400u);
  EXPECT_EQ(queues[1].port, L"");
  EXPECT_EQ(queues[1].driver, L"");

  FakeWin32Calls none;
  EXPECT_TRUE(RawSpooler(none).list().empty());
  EXPECT_EQ(none.log, (CallLog{"EnumPrinters(size)"}));

  FakeWin32Calls refused;
  refused.printers = calls.printers;
  refused.failing = {"EnumPrinters(buffer)"};
  EXPECT_TRUE(RawSpooler(refused).list().empty());
}

TEST(Win32RawSpooler, DefaultPortsAndOpenTest) {
  FakeWin32Calls calls;
  calls.defaultPrinter = L"HP LaserJet";
  calls.devices = {L"COM3"};
  RawSpooler spooler(calls);
  EXPECT_EQ(spooler.defaultName(), L"HP LaserJet");
  EXPECT_TRUE(spooler.dosDeviceExists(L"COM3"));
  EXPECT_FALSE(spooler.dosDeviceExists(L"COM7"));
  EXPECT_TRUE(spooler.canOpen(L"\\\\server\\kitchen"));
  EXPECT_EQ(calls.log, (CallLog{"GetDefaultPrinter", "OpenPrinter", "ClosePrinter"}));

  calls.failing = {"GetDefaultPrinter", "OpenPrinter"};
  EXPECT_EQ(spooler.defaultName(), L"");
  EXPECT_FALSE(spooler.canOpen(L"\\\\server\\bar"));
}

TEST(Win32RawSpooler, SpoolerWriteCleansUpInOrderOnEveryPath) {
  struct Case {
    const char* what;
    std::vector<std::string> failing;
    Dword shortBy;
    CallLog log;
    std::string failure;
  };
  const CallLog full = {"OpenPrinter",     "StartDocPrinter", "StartPagePrinter", "WritePrinter",
                        "EndPagePrinter", "EndDocPrinter",   "ClosePrinter"};
  const std::vector<Case> cases = {
      {"written", {}, 0, full, ""},
      {"open fails", {"OpenPrinter"}, 0, {"OpenPrinter"}, "OpenPrinter failed (1722)"},
      {"document refused", {"StartDocPrinter"}, 0, {"OpenPrinter", "StartDocPrinter", "ClosePrinter"},
       "StartDocPrinter failed (1722)"},
      {"write fails", {"WritePrinter"}, 0, full, "WritePrinter wrote 0/10 (1722)"},
      {"short write", {}, 3, full, "WritePrinter wrote 7/10 (1722)"},
      // Their results are not examined.
      {"page calls fail", {"StartPagePrinter", "EndPagePrinter"}, 0, full, ""},
  };
  for (const Case& c : cases) {
    FakeWin32Calls calls;
    calls.failing = c.failing;
    calls.shortBy = c.shortBy;
    std::string failure;
    bool started = false;
    try {
      RawSpooler(calls).writeSpooler(L"cups:POS", win32TestBytes("\x1b@receipt"), 10, L"Velmora POS");
    } catch (const SpoolerFailure& e) {
      failure = e.what();
      started = e.documentStarted();
    }
    EXPECT_EQ(calls.log, c.log) << c.what;
    EXPECT_EQ(failure, c.failure) << c.what;
    // Only a failure inside the opened document may have reached the paper.
    EXPECT_EQ(started, failure.rfind("WritePrinter", 0) == 0) << c.what;
    EXPECT_EQ(calls.opened, L"cups:POS") << c.what;
  }
}

TEST(Win32RawSpooler, SpoolerWriteIsOneRawDocumentEvenWhenEmpty) {
  FakeWin32Calls calls;
  RawSpooler spooler(calls);
  const std::string stream("\x1b@\x1dV\x00", 5);
  spooler.writeSpooler(L"POS-80", win32TestBytes(stream), stream.size(), L"Velmora drawer");
  EXPECT_EQ(std::string(calls.written.begin(), calls.written.end()), stream);
  EXPECT_EQ(calls.docName, L"Velmora drawer");
  EXPECT_EQ(calls.dataType, L"RAW");

  FakeWin32Calls empty;
  RawSpooler(empty).writeSpooler(L"POS-80", nullptr, 0, L"Velmora POS");
  EXPECT_EQ(std::count(empty.log.begin(), empty.log.end(), "WritePrinter"), 1);
  EXPECT_TRUE(empty.written.empty());
}

TEST(Win32RawSpooler, DeviceWriteOpensThePortAndAlwaysClosesIt) {
  FakeWin32Calls com;
  RawSpooler(com).writeDevice(L"com3", win32TestBytes("\x1bp\x00\x19\xfa"), 5);
  EXPECT_EQ(com.opened, L"\\\\.\\com3");
  EXPECT_EQ(com.log, (CallLog{"CreateFile", "SetCommTimeouts", "WriteFile", "CloseHandle"}));
  EXPECT_EQ(com.timeouts.readIntervalTimeout, 0u);
  EXPECT_EQ(com.timeouts.readTotalTimeoutMultiplier, 0u);
  EXPECT_EQ(com.timeouts.readTotalTimeoutConstant, 500u);
  EXPECT_EQ(com.timeouts.writeTotalTimeoutMultiplier, 1u);
  EXPECT_EQ(com.timeouts.writeTotalTimeoutConstant, 8000u);
  EXPECT_EQ(com.written.size(), 5u);

  FakeWin32Calls usb;
  usb.shortBy = 2;
  try {
    RawSpooler(usb).writeDevice(L"\\\\?\\usb#vid_0416&pid_5011", win32TestBytes("abcdef"), 6);
    ADD_FAILURE() << "a short write passed";
  } catch (const SpoolerFailure& e) {
    EXPECT_STREQ(e.what(), "WriteFile wrote 4/6 (1722)");
  }
  EXPECT_EQ(usb.opened, L"\\\\?\\usb#vid_0416&pid_5011");
  EXPECT_EQ(usb.log, (CallLog{"CreateFile", "WriteFile", "CloseHandle"}));

  FakeWin32Calls missing;
  missing.failing = {"CreateFile"};
  missing.error = 2;
  try {
    RawSpooler(missing).writeDevice(L"COM9", win32TestBytes("x"), 1);
    ADD_FAILURE() << "a missing port passed";
  } catch (const SpoolerFailure& e) {
    EXPECT_STREQ(e.what(), "CreateFile failed (2)");
  }
  EXPECT_EQ(missing.log, (CallLog{"CreateFile"}));
}

TEST(Win32RawSpooler, SheetsGoThroughTheDriverAndCountOnlyWhenFinished) {
  const std::vector<unsigned char> pixels(4 * 2 * 3, 0xff);
  const std::vector<SheetBitmap> sheets = {{2, 3, pixels.data()}, {2, 3, pixels.data()}};
  struct Case {
    const char* what;
    std::vector<std::string> failing;
    bool accepted;
    CallLog log;
  };
  const CallLog page = {"StartPage", "StretchDIBits", "EndPage"};
  CallLog full = {"CreateDC", "StartDoc"};
  full.insert(full.end(), page.begin(), page.end());
  full.insert(full.end(), page.begin(), page.end());
  CallLog finished = full;
  finished.push_back("EndDoc");
  finished.push_back("DeleteDC");
  CallLog unfinished = full;
  unfinished.push_back("EndDoc");
  unfinished.push_back("DeleteDC");
  const std::vector<Case> cases = {
      {"accepted", {}, true, finished},
      {"no such printer", {"CreateDC"}, false, {"CreateDC"}},
      {"job refused", {"StartDoc"}, false, {"CreateDC", "StartDoc", "DeleteDC"}},
      {"drawing fails", {"StretchDIBits"}, false,
       {"CreateDC", "StartDoc", "StartPage", "StretchDIBits", "EndPage", "AbortDoc", "DeleteDC"}},
      {"end fails", {"EndDoc"}, false, unfinished},
  };
  for (const Case& c : cases) {
    FakeWin32Calls calls;
    calls.failing = c.failing;
    EXPECT_EQ(RawSpooler(calls).printSheets(L"HP LaserJet", L"Velmora POS", sheets), c.accepted) << c.what;
    EXPECT_EQ(calls.log, c.log) << c.what;
  }
}

}  // namespace
}  // namespace vel::win32

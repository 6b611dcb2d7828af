// The window class and the entry's helpers, checked under wine. Prints one
// line a failed check and ends with the number of failures.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plugins.h"
#include "standin_engine.h"
#include "win32_entry.h"
#include "win32_window.h"

namespace {

int failures = 0;
int passes = 0;

void check(bool ok, const char* what, int line) {
  if (ok) {
    ++passes;
    return;
  }
  ++failures;
  std::printf("FAILED (line %d): %s\n", line, what);
}
// Passes on the condition's own text and the line of the call. A failed check does not stop the
// group: the lines after it still run.
#define CHECK(cond) check((cond), #cond, __LINE__)

// Setting refuse makes onCreated report failure, which createWindow must pass on; destroying
// counts the calls of the closing hook.
class CountingWindow : public Win32Window {
 public:
  int destroying = 0;
  bool refuse = false;

 protected:
  bool onCreated() override { return !refuse; }
  void onDestroying() override { ++destroying; }
};

// Takes the WM_QUIT out of the queue as well, so a later check does not see an old one.
bool quitPosted() {
  MSG message;
  return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

RECT windowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

// Reads the log and deletes it, so each call returns only what was noted since the one before. No
// path or no file gives an empty text.
std::string dwmLog() {
  const char* path = std::getenv("VELMORA_DWM_LOG");
  std::string text;
  if (FILE* f = path ? std::fopen(path, "rb") : nullptr) {
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  if (path) std::remove(path);
  return text;
}

void checkTexts() {
  CHECK(utf8FromWide(nullptr).empty());
  CHECK(utf8FromWide(L"").empty());
  CHECK(utf8FromWide(L"abc") == "abc");
  CHECK(utf8FromWide(L"caf\u00e9") == "caf\xc3\xa9");
  CHECK(utf8FromWide(L"\u0641\u064a\u0644") == "\xd9\x81\xd9\x8a\xd9\x84");
  // A high surrogate with no partner: the whole text must come back empty, not just lose the one
  // bad character.
  const wchar_t unpaired[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
  CHECK(utf8FromWide(unpaired).empty());

  CHECK(argumentsOfCommandLine(L"velmora_pos.exe").empty());
  const std::vector<std::string> expected{"report", "two words", "", "last"};
  // The program's name is dropped, while the empty quoted argument keeps its place.
  CHECK(argumentsOfCommandLine(L"\"C:\\Program Files\\velmora_pos.exe\" report \"two words\" \"\" last") == expected);
}

void checkScaling() {
  // Expected results for a start of 10,10 and 1280x720. At 144 the factor is 144/96 = 1.5, giving
  // 15 and 1920x1080; at 120 it is 1.25, and 12.5 loses its fraction to become 12.
  struct Case {
    unsigned dpi;
    WindowPoint origin;
    WindowSize size;
  } cases[] = {{96, {10, 10}, {1280, 720}}, {144, {15, 15}, {1920, 1080}}, {120, {12, 12}, {1600, 900}}};
  for (const Case& c : cases) {
    WindowPoint origin{10, 10};
    WindowSize size{1280, 720};
    Win32Window::scaleToDpi(c.dpi, origin, size);
    CHECK(origin.x == c.origin.x && origin.y == c.origin.y && size.width == c.size.width &&
          size.height == c.size.height);

    StandinSetDpi(c.dpi);
    CountingWindow window;
    CHECK(window.createWindow(L"scaled", WindowPoint{10, 10}, WindowSize{1280, 720}));
    const RECT r = windowRect(window.windowHandle());
    CHECK(r.left == c.origin.x && r.top == c.origin.y);
    CHECK(r.right - r.left == c.size.width && r.bottom - r.top == c.size.height);
    CHECK(!IsWindowVisible(window.windowHandle()));
  }
  StandinSetDpi(96);
}

void checkLifecycle() {
  CHECK(!Win32Window::classRegistered());
  {
    CountingWindow window;
    CHECK(window.createWindow(L"first", WindowPoint{10, 10}, WindowSize{400, 300}));
    HWND first = window.windowHandle();
    CHECK(Win32Window::classRegistered());
    // A second window on the same object takes the first one's place.
    const int before = window.destroying;
    CHECK(window.createWindow(L"second", WindowPoint{10, 10}, WindowSize{400, 300}));
    CHECK(window.destroying > before);
    CHECK(!IsWindow(first));
    CHECK(IsWindow(window.windowHandle()));

    // No child yet: size and activation do nothing.
    CHECK(SendMessageW(window.windowHandle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300)) == 0);
    CHECK(SendMessageW(window.windowHandle(), WM_ACTIVATE, WA_ACTIVE, 0) == 0);

    // The suggested rectangle of a DPI change is taken as it is.
    RECT suggested{30, 40, 30 + 640, 40 + 480};
    // Both words of wparam carry 144, yet the size must come from the rectangle: scaling 400x300
    // by 1.5 would give 600x450, not 640x480.
    CHECK(SendMessageW(window.windowHandle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                       reinterpret_cast<LPARAM>(&suggested)) == 0);
    const RECT r = windowRect(window.windowHandle());
    CHECK(r.left == 30 && r.top == 40 && r.right == 670 && r.bottom == 520);

    // The child fills the client area and follows its size.
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The child starts as a 10x10 popup without a parent, so the checks below hold only if this
    // call both adopts and resizes it.
    window.attachContent(child);
    CHECK(GetParent(child) == window.windowHandle());
    RECT client = window.clientArea();
    RECT own{};
    GetClientRect(child, &own);
    CHECK(own.right == client.right && own.bottom == client.bottom);

    // Closed without exit-on-close: the window goes, no quit is posted.
    DestroyWindow(window.windowHandle());
    // The window was destroyed from outside the object, which must notice and forget the handle.
    CHECK(window.windowHandle() == nullptr);
    CHECK(!quitPosted());
    CHECK(Win32Window::classRegistered());
  }
  // The class goes with the last object, not with the last window: it was still registered above,
  // after the window had been destroyed.
  CHECK(!Win32Window::classRegistered());

  {
    CountingWindow window;
    window.setExitOnClose(true);
    CHECK(window.createWindow(L"closing", WindowPoint{10, 10}, WindowSize{400, 300}));
    DestroyWindow(window.windowHandle());
    CHECK(quitPosted());
  }
  {
    CountingWindow window;
    window.refuse = true;
    CHECK(!window.createWindow(L"refused", WindowPoint{10, 10}, WindowSize{400, 300}));
  }
}

void checkEarlyMessages() {
  // A window of the class made with no object: every message, from the size
  // query before WM_NCCREATE on, goes to the default procedure.
  CountingWindow keepsTheClass;
  CHECK(keepsTheClass.createWindow(L"class", WindowPoint{0, 0}, WindowSize{100, 100}));
  HWND bare = CreateWindowExW(0, kWindowClassName, L"bare", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  CHECK(bare != nullptr);
  CHECK(Win32Window::windowProc(bare, WM_USER + 5, 0, 0) == 0);
  // Must come before keepsTheClass ends, since Windows refuses to unregister a class that still
  // has a window.
  DestroyWindow(bare);
}

// A null type deletes the value, "dword" stores data as a number, and any other type stores it as
// text.
void setTheme(const wchar_t* type, const wchar_t* data) {
  HKEY key;
  RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
                  nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (!type) {
    RegDeleteValueW(key, L"AppsUseLightTheme");
  } else if (std::wstring(type) == L"dword") {
    const DWORD value = static_cast<DWORD>(_wtoi(data));
    RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  } else {
    RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                   static_cast<DWORD>((wcslen(data) + 1) * sizeof(wchar_t)));
  }
  RegCloseKey(key);
}

void checkTheme() {
  struct Case {
    const wchar_t* type;
    const wchar_t* data;
    const char* dwm;
  } cases[] = {{L"dword", L"0", "20=1\n"}, {L"dword", L"1", "20=0\n"}, {nullptr, nullptr, ""}, {L"text", L"0", ""}};
  // Throws away what the windows of the earlier groups logged.
  dwmLog();
  for (const Case& c : cases) {
    setTheme(c.type, c.data);
    CountingWindow window;
    CHECK(window.createWindow(L"theme", WindowPoint{10, 10}, WindowSize{400, 300}));
    const std::string seen = dwmLog();
    // Calls check directly so that a failure prints the log text seen, which CHECK could not show.
    check(seen == c.dwm, (std::string("title-bar theme for ") + (c.type ? "a value" : "no value") + ": " + seen).c_str(),
          __LINE__);
    // A colour change reads the theme again.
    SendMessageW(window.windowHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    // The same text is expected once more because the read above emptied the log. A missing value
    // or one of the wrong type must again set no attribute.
    CHECK(dwmLog() == c.dwm);
  }
  setTheme(nullptr, nullptr);
}

void checkPlugins() {
  // Ten, in their fixed order, each asked for once.
  CHECK(nativePlugins().size() == 10);
  registerPlugins(nullptr);
  std::string expected;
  for (const NativePlugin& p : nativePlugins()) expected += (expected.empty() ? "" : ",") + std::string(p.name);
  CHECK(std::string(StandinPluginNames()) == expected);
}

}  // namespace

int main() {
  checkTexts();
  checkScaling();
  checkLifecycle();
  checkEarlyMessages();
  checkTheme();
  checkPlugins();
  std::printf("win32 checks: %d of %d held\n", passes, passes + failures);
  return failures;
}

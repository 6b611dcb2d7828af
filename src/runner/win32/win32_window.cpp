#include "win32_window.h"

#include <dwmapi.h>

#include "velmora_engine.h"

namespace {

// Set in Windows 10 20H1 and later; older headers lack the name.
constexpr DWORD kUseImmersiveDarkMode = 20;

constexpr wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";

int liveCount = 0;

// Made on first use and never freed: the class outlives every window of it,
// and a window may still be destroyed while the program ends.
struct ClassRegistry {
  bool registered = false;
};

ClassRegistry& classRegistry() {
  static auto* registry = new ClassRegistry;
  return *registry;
}

void registerWindowClass() {
  ClassRegistry& registry = classRegistry();
  if (registry.registered) return;
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &Win32Window::windowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kAppIconResource));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kWindowClassName;
  // A failed registration shows as a window that cannot be made.
  RegisterClassW(&windowClass);
  registry.registered = true;
}

void unregisterWindowClass() {
  UnregisterClassW(kWindowClassName, nullptr);
  classRegistry().registered = false;
}

// Windows 10 1607's per-monitor scaling of the title bar and borders; older
// systems lack it and keep theirs unscaled.
void enableNonClientDpiScaling(HWND window) {
  HMODULE user32 = LoadLibraryA("User32.dll");
  if (!user32) return;
  using EnableFn = BOOL(WINAPI*)(HWND);
  auto enable = reinterpret_cast<EnableFn>(reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (enable) enable(window);
  FreeLibrary(user32);
}

}  // namespace

Win32Window::Win32Window() { ++liveCount; }

Win32Window::~Win32Window() {
  --liveCount;
  destroyWindow();
}

int Win32Window::liveObjects() { return liveCount; }

bool Win32Window::classRegistered() { return classRegistry().registered; }

void Win32Window::scaleToDpi(unsigned dpi, WindowPoint& origin, WindowSize& size) {
  const double scale = dpi / 96.0;
  origin.x = static_cast<int>(origin.x * scale);
  origin.y = static_cast<int>(origin.y * scale);
  size.width = static_cast<int>(size.width * scale);
  size.height = static_cast<int>(size.height * scale);
}

bool Win32Window::createWindow(const std::wstring& title, WindowPoint origin, WindowSize size) {
  destroyWindow();
  registerWindowClass();

  HMONITOR monitor = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
  scaleToDpi(VelGetDpiForMonitor(monitor), origin, size);

  HWND window = CreateWindowExW(0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, origin.x, origin.y,
                                size.width, size.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!window) return false;
  applySystemTheme(window);
  return onCreated();
}

bool Win32Window::showWindow() { return ShowWindow(windowHandle_, SW_SHOWNORMAL) != 0; }

void Win32Window::destroyWindow() {
  onDestroying();
  if (windowHandle_) {
    HWND window = windowHandle_;
    windowHandle_ = nullptr;
    DestroyWindow(window);
  }
  if (liveCount == 0) unregisterWindowClass();
}

void Win32Window::attachContent(HWND child) {
  childContent_ = child;
  // A window made as a top-level one is a child only with the child style:
  // without it, it would keep its own frame and focus.
  const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
  SetWindowLongPtrW(child, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP | WS_CAPTION)) | WS_CHILD);
  SetParent(child, windowHandle_);
  fillWithChild();
  SetFocus(child);
}

RECT Win32Window::clientArea() const {
  RECT area{};
  GetClientRect(windowHandle_, &area);
  return area;
}

void Win32Window::fillWithChild() {
  const RECT area = clientArea();
  MoveWindow(childContent_, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

LRESULT CALLBACK Win32Window::windowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Win32Window*>(create->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    enableNonClientDpiScaling(window);
    if (self) self->windowHandle_ = window;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  // Windows asks for the size limits before WM_NCCREATE, when no object is
  // attached yet.
  if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
    return self->handleMessage(window, message, wparam, lparam);
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      windowHandle_ = nullptr;
      destroyWindow();
      if (exitOnClose_) PostQuitMessage(0);
      return 0;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE:
      if (childContent_) fillWithChild();
      return 0;
    case WM_ACTIVATE:
      if (childContent_) SetFocus(childContent_);
      return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
      applySystemTheme(window);
      return 0;
    default:
      // The window the message is for: after WM_DESTROY the kept handle is
      // null, and WM_NCDESTROY still needs its default handling.
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

std::optional<bool> Win32Window::darkTitleBarWanted() {
  DWORD light = 0;
  DWORD size = sizeof light;
  if (RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kLightThemeValue, RRF_RT_REG_DWORD, nullptr, &light, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return light == 0;
}

void Win32Window::applySystemTheme(HWND window) {
  const std::optional<bool> dark = darkTitleBarWanted();
  if (!dark) return;
  const BOOL useDark = *dark ? TRUE : FALSE;
  DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &useDark, sizeof useDark);
}

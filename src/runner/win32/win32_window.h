#pragma once
// The till's top-level window on Windows: registers the window class, makes
// the window at the monitor's scale, routes the window procedure to the
// object, keeps one child (the engine's view) filling the client area and
// follows the user's light or dark app theme in the title bar.
#include <windows.h>

#include <optional>
#include <string>

struct WindowPoint {
  int x;
  int y;
};

struct WindowSize {
  int width;
  int height;
};

inline constexpr wchar_t kWindowClassName[] = L"POS_RUNNER_WIN32_WINDOW";
inline constexpr int kAppIconResource = 101;

class Win32Window {
 public:
  Win32Window();
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Origin and size in logical (96 DPI) pixels. The window stays hidden
  // until showWindow. False when it cannot be made or onCreated refuses.
  bool createWindow(const std::wstring& title, WindowPoint origin, WindowSize size);
  // True when the window was visible before, as Windows reports it.
  bool showWindow();
  // Safe when there is no window.
  void destroyWindow();
  void setExitOnClose(bool exitOnClose) { exitOnClose_ = exitOnClose; }
  // The one child, made to fill the client area and given the focus.
  void attachContent(HWND child);
  RECT clientArea() const;
  HWND windowHandle() const { return windowHandle_; }
  HWND childContent() const { return childContent_; }

  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static void applySystemTheme(HWND window);
  // Whether the title bar should be dark: the user's "AppsUseLightTheme" is
  // 0. Nothing when the value is missing or not a 32-bit number.
  static std::optional<bool> darkTitleBarWanted();
  // Origin and size scaled by dpi / 96, each truncated toward zero.
  static void scaleToDpi(unsigned dpi, WindowPoint& origin, WindowSize& size);

  // Windows alive and whether the class is registered, for the checks.
  static int liveObjects();
  static bool classRegistered();

 protected:
  virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  virtual bool onCreated() { return true; }
  virtual void onDestroying() {}

 private:
  void fillWithChild();

  bool exitOnClose_ = false;
  HWND windowHandle_ = nullptr;
  HWND childContent_ = nullptr;
};

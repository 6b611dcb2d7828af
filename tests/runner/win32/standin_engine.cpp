// A stand-in for the engine host library on Windows, where no Qt is built:
// it loads the app library and calls its entry routine as the real engine
// does, gives the runner a plain child window as the view, and notes what the
// runner did with it. At its first frame it writes a report beside the app's
// first argument (the report's path) and closes the top-level window, or,
// with VELMORA_STANDIN_STAY set, minimises it and waits to be brought back.
#include "standin_engine.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// Control runs from VelEngineCreate, which loads the library and copies the arguments, to
// VelViewControllerCreate, which makes the view window, runs the entry routine and then publishes
// the controller in current. A forced redraw only posts kFrameMessage; once the caller's message
// loop delivers it, viewProc calls firstFrame, which fires the stored callback once and measures
// the windows. Report lines are written through current, so they go to the file of the latest
// controller that started. The engine belongs to the controller from VelViewControllerCreate on,
// and is destroyed there too if the start fails.
struct VelEngine {
  HMODULE app = nullptr;
  VelAppEntryFn entry = nullptr;
  std::vector<std::string> args;
  VelVoidCallback frameCallback = nullptr;
  void* frameData = nullptr;
};

struct VelView {
  HWND window = nullptr;
};

struct VelViewController {
  VelEngine* engine = nullptr;
  VelView view;
  bool waitingToBeRaised = false;
};

struct VelPluginRegistrar {
  std::string name;
};

namespace {

constexpr UINT kFrameMessage = WM_APP + 1;
constexpr wchar_t kViewClass[] = L"STANDIN_ENGINE_VIEW";

// Zero means not set: VelGetDpiForMonitor then looks at the environment, and last takes 96.
unsigned int dpi = 0;
std::string pluginNames;
int fontReloads = 0;
// A std::map never moves its entries, so a registrar handed out stays valid while more plugins are
// added. The same name gives the same registrar again.
std::map<std::string, VelPluginRegistrar> registrars;
// Null until an entry routine has returned zero; report() and firstFrame() do nothing before that.
VelViewController* current = nullptr;

// With length -1 the count includes the closing null: "abc" gives n = 4 and a string of 3. Empty
// text (n = 1) and a failed conversion (n = 0) both give an empty string.
std::wstring wide(const char* utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring out(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
  return out;
}

std::string narrow(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
  return out;
}

// Relative paths are the program's folder's, as with the real engine.
std::wstring besideProgram(const char* path) {
  wchar_t program[MAX_PATH];
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring folder(program);
  // Keeps the last backslash: "C:\till\pos.exe" becomes "C:\till\". With no backslash, npos + 1
  // wraps to 0 and the path stays relative.
  folder.resize(folder.find_last_of(L'\\') + 1);
  return folder + wide(path);
}

// Opens and closes the file for each line, so a reader can follow the report while the program
// still runs. Without arguments there is no path and nothing is written.
void report(const std::string& line) {
  if (!current || current->engine->args.empty()) return;
  FILE* f = std::fopen(current->engine->args[0].c_str(), "ab");
  if (!f) return;
  std::fprintf(f, "%s\n", line.c_str());
  std::fclose(f);
}

void firstFrame(HWND view) {
  VelEngine* engine = current ? current->engine : nullptr;
  if (!engine || !engine->frameCallback) return;
  HWND top = GetAncestor(view, GA_ROOT);
  report("visible_before_first_frame=" + std::to_string(IsWindowVisible(top) ? 1 : 0));
  VelVoidCallback callback = engine->frameCallback;
  // Cleared before the call, so that a callback which asks for a further frame keeps its new
  // request. A later redraw without a new request returns at the top.
  engine->frameCallback = nullptr;
  callback(engine->frameData);
  RECT rect{};
  GetWindowRect(top, &rect);
  RECT client{};
  GetClientRect(top, &client);
  RECT own{};
  GetClientRect(view, &own);
  wchar_t title[256] = {};
  GetWindowTextW(top, title, 256);
  report("visible_after_first_frame=" + std::to_string(IsWindowVisible(top) ? 1 : 0));
  report("window=" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right - rect.left) + "," + std::to_string(rect.bottom - rect.top));
  // Client rectangles start at 0,0, so equal right and bottom edges mean equal sizes.
  report("view_fills_client=" + std::to_string(own.right == client.right && own.bottom == client.bottom ? 1 : 0));
  report("view_is_child=" + std::to_string(GetParent(view) == top ? 1 : 0));
  report("title=" + narrow(title));
  report("plugins=" + pluginNames);
  // The answer is kStandinAnswer only if the top-level window's procedure passes the message to
  // VelViewControllerHandleTopLevelWindowProc and returns its result.
  report("taken_message=" + std::to_string(SendMessageW(top, kStandinTakenMessage, 0, 0)));
  // Sent, not posted: the window has dealt with it before the count is read below.
  SendMessageW(top, WM_FONTCHANGE, 0, 0);
  report("font_reloads=" + std::to_string(fontReloads));
  if (std::getenv("VELMORA_STANDIN_STAY")) {
    current->waitingToBeRaised = true;
    ShowWindow(top, SW_MINIMIZE);
    // Written after minimising, so whoever waits for this line can raise the window at once.
    report("ready=1");
    return;
  }
  // Posted, so the windows are closed from the message loop and not while this view is still
  // inside its own procedure.
  PostMessageW(top, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK viewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kFrameMessage) {
    firstFrame(window);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

extern "C" {

void StandinSetDpi(unsigned int value) { dpi = value; }
const char* StandinPluginNames(void) { return pluginNames.c_str(); }
int StandinFontReloads(void) { return fontReloads; }

VelEngine* VelEngineCreate(const VelEngineProperties* properties) {
  HMODULE app = LoadLibraryW(besideProgram(properties->app_library_path).c_str());
  if (!app) return nullptr;
  // A null or an empty name both select the default entry point.
  const char* name = properties->entry_point && *properties->entry_point ? properties->entry_point
                                                                            : VEL_APP_DEFAULT_ENTRY_POINT;
  auto entry = reinterpret_cast<VelAppEntryFn>(reinterpret_cast<void*>(GetProcAddress(app, name)));
  if (!entry) {
    FreeLibrary(app);
    return nullptr;
  }
  auto* engine = new VelEngine;
  engine->app = app;
  engine->entry = entry;
  // Copies the strings, so the caller's array need not outlive this call.
  for (int i = 0; i < properties->entry_argc; ++i) engine->args.emplace_back(properties->entry_argv[i]);
  return engine;
}

int VelEngineDestroy(VelEngine* engine) {
  if (engine && engine->app) FreeLibrary(engine->app);
  delete engine;
  return 1;
}

VelMessenger* VelEngineGetMessenger(VelEngine*) { return nullptr; }
void VelEngineReloadSystemFonts(VelEngine*) { ++fontReloads; }

void VelEngineSetNextFrameCallback(VelEngine* engine, VelVoidCallback callback, void* user_data) {
  engine->frameCallback = callback;
  engine->frameData = user_data;
}

VelPluginRegistrar* VelEngineGetPluginRegistrar(VelEngine*, const char* plugin_name) {
  // Noted before the refusal below, so a refused plugin is listed too.
  pluginNames += (pluginNames.empty() ? "" : ",") + std::string(plugin_name);
  const char* refused = std::getenv("VELMORA_STANDIN_REFUSE_PLUGIN");
  if (refused && std::string(refused) == plugin_name) return nullptr;
  VelPluginRegistrar& registrar = registrars[plugin_name];
  registrar.name = plugin_name;
  return &registrar;
}

// Takes over the engine at once: both paths that return null destroy it, and the caller must not
// use it again.
VelViewController* VelViewControllerCreate(int width, int height, VelEngine* engine) {
  if (std::getenv("VELMORA_STANDIN_NO_VIEW")) {
    VelEngineDestroy(engine);
    return nullptr;
  }
  WNDCLASSW viewClass{};
  viewClass.lpfnWndProc = viewProc;
  viewClass.hInstance = GetModuleHandleW(nullptr);
  viewClass.lpszClassName = kViewClass;
  RegisterClassW(&viewClass);
  auto* controller = new VelViewController;
  controller->engine = engine;
  // Made as a popup because a child window needs its parent at creation; the caller puts it into
  // its own window later.
  controller->view.window = CreateWindowExW(0, kViewClass, L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                            GetModuleHandleW(nullptr), nullptr);
  std::vector<const char*> argv;
  // These pointers reach into engine->args and hold while it is unchanged. No closing null pointer
  // is added, so the app must go by argc.
  for (const auto& a : engine->args) argv.push_back(a.c_str());
  VelAppContext context{};
  context.struct_size = sizeof context;
  if (engine->entry(&context, static_cast<int>(argv.size()), argv.data()) != 0) {
    DestroyWindow(controller->view.window);
    VelEngineDestroy(engine);
    delete controller;
    return nullptr;
  }
  current = controller;
  return controller;
}

void VelViewControllerDestroy(VelViewController* controller) {
  if (!controller) return;
  // Cleared first, so a message handled while the window is being destroyed finds no controller on
  // its way out.
  if (current == controller) current = nullptr;
  // Destroying a parent destroys its children, so the view may already be gone with the top-level
  // window.
  if (IsWindow(controller->view.window)) DestroyWindow(controller->view.window);
  VelEngineDestroy(controller->engine);
  delete controller;
}

VelEngine* VelViewControllerGetEngine(VelViewController* controller) { return controller->engine; }
VelView* VelViewControllerGetView(VelViewController* controller) {
  return controller->view.window ? &controller->view : nullptr;
}

void VelViewControllerForceRedraw(VelViewController* controller) {
  PostMessageW(controller->view.window, kFrameMessage, 0, 0);
}

int VelViewControllerHandleTopLevelWindowProc(VelViewController* controller, void* hwnd, unsigned int message,
                                              uintptr_t wparam, intptr_t, intptr_t* result) {
  if (message == kStandinTakenMessage) {
    *result = kStandinAnswer;
    return 1;
  }
  // Minimising also sends WM_SIZE, but with SIZE_MINIMIZED, so only the way back matches. The flag
  // is dropped first to report this once, and the 0 returned leaves the message to the caller as
  // well.
  if (controller->waitingToBeRaised && message == WM_SIZE && wparam == SIZE_RESTORED) {
    controller->waitingToBeRaised = false;
    report("raised=1");
    PostMessageW(static_cast<HWND>(hwnd), WM_CLOSE, 0, 0);
  }
  return 0;
}

void* VelViewGetNativeWindow(VelView* view) { return view ? view->window : nullptr; }

unsigned int VelGetDpiForMonitor(void*) {
  if (dpi) return dpi;
  const char* set = std::getenv("VELMORA_STANDIN_DPI");
  return set ? static_cast<unsigned int>(std::atoi(set)) : 96;
}

void VelEngineResyncOutputStreams(void) {}

}  // extern "C"

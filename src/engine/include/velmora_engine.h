#pragma once
// C interface of the UI engine host. The program (velmora_pos) creates an
// engine from an engine project, makes a view controller on it and hosts the
// view's window; the engine loads the app library and calls its entry routine.
// Only plain C types cross this boundary, except where a QVariant is passed by
// pointer (both sides are built against the same Qt).
//
// Everything here runs on the UI thread: the thread that created the engine.
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#  if defined(VELMORA_ENGINE_BUILD)
#    define VEL_ENGINE_API __declspec(dllexport)
#  else
#    define VEL_ENGINE_API __declspec(dllimport)
#  endif
#  define VEL_APP_EXPORT __declspec(dllexport)
#else
#  define VEL_ENGINE_API __attribute__((visibility("default")))
#  define VEL_APP_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VelEngine VelEngine;
typedef struct VelViewController VelViewController;
typedef struct VelView VelView;
typedef struct VelMessenger VelMessenger;
typedef struct VelPluginRegistrar VelPluginRegistrar;
typedef struct VelMethodResult VelMethodResult;

// ---------------------------------------------------------------------------
// Engine

// Paths are UTF-8; relative ones are resolved against the folder of the
// running program, never the working directory.
typedef struct VelEngineProperties {
  const char* assets_path;       // asset folder, handed on to the app
  const char* icu_data_path;     // accepted for the Windows layout; Qt uses the system ICU
  const char* app_library_path;  // the app library (libapp.so / app.dll)
  const char* entry_point;       // entry routine name; NULL or "" = VEL_APP_DEFAULT_ENTRY_POINT
  int entry_argc;
  const char** entry_argv;       // UTF-8 arguments, in order; a NULL entry is passed as ""
  int32_t option1;               // reserved, 0
  int32_t option2;               // reserved, 0
} VelEngineProperties;

// Creates the QGuiApplication when the process has none (the engine then owns
// it and ends it with the engine), and loads the app library and its entry
// routine. Returns NULL when the library or the routine cannot be found.
// The app itself starts when a view controller is made on the engine.
VEL_ENGINE_API VelEngine* VelEngineCreate(const VelEngineProperties* properties);
// Destroys an engine that no view controller has taken over. Returns 1.
VEL_ENGINE_API int VelEngineDestroy(VelEngine* engine);
VEL_ENGINE_API VelMessenger* VelEngineGetMessenger(VelEngine* engine);
VEL_ENGINE_API void VelEngineReloadSystemFonts(VelEngine* engine);
typedef void (*VelVoidCallback)(void* user_data);
// The callback runs once, on the UI thread, after the next frame is drawn.
VEL_ENGINE_API void VelEngineSetNextFrameCallback(VelEngine* engine, VelVoidCallback callback, void* user_data);
// One registrar per plugin name; asking again with the same name gives the same one.
VEL_ENGINE_API VelPluginRegistrar* VelEngineGetPluginRegistrar(VelEngine* engine, const char* plugin_name);

// ---------------------------------------------------------------------------
// View controller

// Takes over the engine (also when it fails: the engine is then destroyed),
// makes its view of width x height physical pixels and starts the app's entry
// routine on it. Returns NULL when the view or the app's root cannot be made.
VEL_ENGINE_API VelViewController* VelViewControllerCreate(int width, int height, VelEngine* engine);
// Ends the app, the view and the engine.
VEL_ENGINE_API void VelViewControllerDestroy(VelViewController* controller);
VEL_ENGINE_API VelEngine* VelViewControllerGetEngine(VelViewController* controller);
VEL_ENGINE_API VelView* VelViewControllerGetView(VelViewController* controller);
// Produces a frame even if the app asked for none. A view that is not on
// screen yet is drawn off screen, so that a window shown at the first frame
// never shows an empty one.
VEL_ENGINE_API void VelViewControllerForceRedraw(VelViewController* controller);
// Top-level window messages go to the engine first; returns 1 when it took
// one (and sets *result). Qt handles its own windows, so this returns 0.
VEL_ENGINE_API int VelViewControllerHandleTopLevelWindowProc(VelViewController* controller, void* hwnd,
                                                             unsigned int message, uintptr_t wparam,
                                                             intptr_t lparam, intptr_t* result);
// The native window of the view (a QWindow*; on Windows its winId() is the HWND).
VEL_ENGINE_API void* VelViewGetNativeWindow(VelView* view);
// DPI of a monitor (a QScreen*; NULL = the primary screen): 96 at 100 %.
VEL_ENGINE_API unsigned int VelGetDpiForMonitor(void* monitor);
VEL_ENGINE_API void VelEngineResyncOutputStreams(void);

// ---------------------------------------------------------------------------
// Method channels: a plugin registers a handler for a channel name; the app
// invokes a method on the channel with a QVariant argument. The handler
// answers before it returns, through one of the VelMethodResult calls.

typedef void (*VelMethodHandler)(const char* method, const void* arguments /* const QVariant* */,
                                 VelMethodResult* result, void* user_data);
// A NULL handler removes the channel's handler.
VEL_ENGINE_API void VelRegistrarSetMethodHandler(VelPluginRegistrar* registrar, const char* channel,
                                                 VelMethodHandler handler, void* user_data);
VEL_ENGINE_API VelMessenger* VelRegistrarGetMessenger(VelPluginRegistrar* registrar);
VEL_ENGINE_API void VelMethodResultSuccess(VelMethodResult* result, const void* value /* const QVariant*, may be NULL */);
VEL_ENGINE_API void VelMethodResultError(VelMethodResult* result, const char* code, const char* message,
                                         const void* details /* const QVariant*, may be NULL */);
VEL_ENGINE_API void VelMethodResultNotImplemented(VelMethodResult* result);

enum {
  VEL_METHOD_SUCCESS = 0,          // *reply holds the value
  VEL_METHOD_ERROR = 1,            // *reply holds a QVariantMap {"code", "message", "details"}
  VEL_METHOD_NOT_IMPLEMENTED = 2,  // no handler on the channel, or it did not know the method
};
// Calls the channel's handler and returns one of the VEL_METHOD_ codes.
typedef int (*VelMessengerInvokeFn)(VelMessenger* messenger, const char* channel, const char* method,
                                    const void* arguments /* const QVariant*, may be NULL */,
                                    void* reply /* QVariant* */);
VEL_ENGINE_API int VelMessengerInvoke(VelMessenger* messenger, const char* channel, const char* method,
                                      const void* arguments, void* reply);

// ---------------------------------------------------------------------------
// The app's side: the app library exports its entry routine as
//   extern "C" VEL_APP_EXPORT int velmora_app_main(VelAppContext* context, int argc, const char** argv);
// The engine calls it once per view controller, after the view exists. The
// routine mounts its root into the view and returns 0, or non-zero when it
// cannot (the view controller is then not made). The app reaches the engine
// only through the context, so it does not link the engine library.

#define VEL_APP_DEFAULT_ENTRY_POINT "velmora_app_main"

typedef struct VelAppContext {
  int struct_size;                       // sizeof(VelAppContext)
  void* qml_engine;                      // QQmlEngine* of the view
  void* view;                            // QQuickView*: the app mounts its root here
  const char* assets_path;               // absolute asset folder, UTF-8
  VelMessenger* messenger;
  VelMessengerInvokeFn invoke_method;    // VelMessengerInvoke
  // Set by the app if it wants to know: runs before the view and the engine
  // go away, after which the context must no longer be used.
  void (*shutdown)(void* app_data);
  void* app_data;
} VelAppContext;

typedef int (*VelAppEntryFn)(VelAppContext* context, int argc, const char** argv);

#ifdef __cplusplus
}
#endif

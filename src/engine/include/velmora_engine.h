#pragma once
// C interface of the UI engine host. The program (velmora_pos) creates an
// engine from an engine project, makes a view controller on it and hosts the
// view's window; the engine loads the app library and calls its entry routine.
// Nothing but plain C types crosses this boundary.
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#  if defined(VELMORA_ENGINE_BUILD)
#    define VEL_ENGINE_API __declspec(dllexport)
#  else
#    define VEL_ENGINE_API __declspec(dllimport)
#  endif
#else
#  define VEL_ENGINE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VelEngine VelEngine;
typedef struct VelViewController VelViewController;
typedef struct VelView VelView;
typedef struct VelMessenger VelMessenger;
typedef struct VelPluginRegistrar VelPluginRegistrar;

// Paths are UTF-8; relative ones are resolved against the folder of the
// running program, never the working directory.
typedef struct VelEngineProperties {
  const char* assets_path;
  const char* icu_data_path;
  const char* aot_library_path;   // the app library
  const char* dart_entrypoint;    // entry routine name; NULL or "" = default
  int dart_entrypoint_argc;
  const char** dart_entrypoint_argv;  // UTF-8 arguments, in order
} VelEngineProperties;

VEL_ENGINE_API VelEngine* VelEngineCreate(const VelEngineProperties* properties);
VEL_ENGINE_API int VelEngineDestroy(VelEngine* engine);
VEL_ENGINE_API VelMessenger* VelEngineGetMessenger(VelEngine* engine);
VEL_ENGINE_API void VelEngineReloadSystemFonts(VelEngine* engine);
typedef void (*VelVoidCallback)(void* user_data);
VEL_ENGINE_API void VelEngineSetNextFrameCallback(VelEngine* engine, VelVoidCallback callback, void* user_data);
VEL_ENGINE_API VelPluginRegistrar* VelEngineGetPluginRegistrar(VelEngine* engine, const char* plugin_name);

VEL_ENGINE_API VelViewController* VelViewControllerCreate(int width, int height, VelEngine* engine);
VEL_ENGINE_API void VelViewControllerDestroy(VelViewController* controller);
VEL_ENGINE_API VelEngine* VelViewControllerGetEngine(VelViewController* controller);
VEL_ENGINE_API VelView* VelViewControllerGetView(VelViewController* controller);
VEL_ENGINE_API void VelViewControllerForceRedraw(VelViewController* controller);
// Top-level window messages go to the engine first; returns 1 when it took one.
VEL_ENGINE_API int VelViewControllerHandleTopLevelWindowProc(VelViewController* controller, void* hwnd,
                                                             unsigned int message, uintptr_t wparam,
                                                             intptr_t lparam, intptr_t* result);
// The native window of the view (a QWindow* here, an HWND on Windows).
VEL_ENGINE_API void* VelViewGetNativeWindow(VelView* view);
VEL_ENGINE_API double VelGetDpiForMonitor(void* monitor);
VEL_ENGINE_API void VelEngineResyncOutputStreams(void);

// Method channels: a plugin registers a handler for a channel name; the app
// invokes it with a method name and a QVariant argument (passed as void*).
typedef struct VelMethodResult VelMethodResult;
typedef void (*VelMethodHandler)(const char* method, const void* arguments /* const QVariant* */,
                                 VelMethodResult* result, void* user_data);
VEL_ENGINE_API void VelRegistrarSetMethodHandler(VelPluginRegistrar* registrar, const char* channel,
                                                 VelMethodHandler handler, void* user_data);
VEL_ENGINE_API void VelMethodResultSuccess(VelMethodResult* result, const void* value /* const QVariant* */);
VEL_ENGINE_API void VelMethodResultError(VelMethodResult* result, const char* code, const char* message);

#ifdef __cplusplus
}
#endif

/*
 * Splits the process's UTF-16 command line into UTF-8 arguments and puts the standard streams on a
 * console. A named mutex tells a start whether an earlier till runs. That mutex alone decides; the
 * window class name only serves to find the window to raise.
 */
#include "win32_entry.h"

#include <shellapi.h>

#include <cstdio>
#include <io.h>
#include <iostream>

#include "velmora_engine.h"
#include "win32_window.h"

namespace {

// Per logon session, so per user: two tills on one user's preferences and
// queue lose each other's writes and fight for the LAN hub's port.
constexpr wchar_t kTillMutexName[] = L"Local\\VelmoraPOS.Till";

void reopenOnConsole(FILE* stream, int descriptor) {
  FILE* reopened = nullptr;
  if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0) _dup2(_fileno(stdout), descriptor);
}

}  // namespace

std::string utf8FromWide(const wchar_t* text) {
  if (!text) return {};
  const int needed = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
  // The count includes the terminator: two ASCII letters need 3, so length is 2. A failed
  // conversion needs 0, so length is -1 and the result is empty.
  const int length = needed - 1;
  if (length <= 0) return {};
  std::string out(static_cast<size_t>(length), '\0');
  const int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, static_cast<int>(wcslen(text)),
                                          out.data(), length, nullptr, nullptr);
  if (written == 0) return {};
  return out;
}

std::vector<std::string> argumentsOfCommandLine(const wchar_t* commandLine) {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** split = CommandLineToArgvW(commandLine, &count);
  if (!split) return args;
  // Index 0 is the program name. An argument that cannot be converted keeps its place as an empty
  // text.
  for (int i = 1; i < count; ++i) args.push_back(utf8FromWide(split[i]));
  LocalFree(split);
  return args;
}

std::vector<std::string> commandLineArguments() { return argumentsOfCommandLine(GetCommandLineW()); }

void openDebugConsole() {
  if (!AllocConsole()) return;
  reopenOnConsole(stdout, 1);
  reopenOnConsole(stderr, 2);
  std::ios::sync_with_stdio(true);
  VelEngineResyncOutputStreams();
}

bool raiseRunningTill() {
  // Kept for the life of the process: the name goes with its last handle.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, kTillMutexName);
  // The last error is read before another call can change it; with no mutex at all, the start goes
  // on unguarded.
  if (!mutex || GetLastError() != ERROR_ALREADY_EXISTS) return false;
  CloseHandle(mutex);
  HWND running = FindWindowW(kWindowClassName, nullptr);
  if (running) {
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
  }
  std::fprintf(stderr, "velmora_pos: the till already runs; its window is brought to the front\n");
  return true;
}

#pragma once
// The Windows program's start: its console, its arguments as UTF-8 texts and
// the guard that keeps one till per user.
#include <windows.h>

#include <string>
#include <vector>

// UTF-8 of a null-terminated UTF-16 text; empty for a null text and for one
// that is not valid UTF-16 (an unpaired surrogate).
std::string utf8FromWide(const wchar_t* text);

// The arguments of a command line after the program name, split by the
// Windows rules, each as UTF-8 (one that cannot be converted is empty).
std::vector<std::string> argumentsOfCommandLine(const wchar_t* commandLine);
// The same for the process's own command line.
std::vector<std::string> commandLineArguments();

// A console for a run under a debugger, with the standard streams on it.
void openDebugConsole();

// True when another till of this user's session runs: its window is brought
// to the front. Otherwise this process holds the till's name until it ends.
bool raiseRunningTill();

#pragma once
// Small helpers shared by the test programs.
#include <QString>
#include <chrono>
#include <functional>

namespace vtest {

// Spins the event loop until pred() holds or the time-out passes; returns pred().
bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The repository's source folder and the build's bin folder (set by CTest).
QString sourceDir();
QString binDir();

}  // namespace vtest

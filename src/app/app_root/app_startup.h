#pragma once
// The app's entry and its start-up sequence.
//
// main(root, args): lets the command-line print test take the process when an
// argument asks for it; otherwise starts _mainImpl under the top-level error
// trap (uncaught errors go to ErrorReporter.captureZoneError) and returns as
// soon as it has started.
//
// _mainImpl(root): wires the root, then runs the root's start-up steps in
// their fixed order (defaultStartupSteps, unless a test gave others: then
// the root's sequence is made anew over them). An awaited step that fails
// stops the sequence there; the root then shows the fatal-error page with
// the reason and a retry.
#include <QtCore/QStringList>

#include <optional>

#include "core/startup/startup_sequence.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CompositionRoot;

// `root` is the caller's and outlives the start-up.
QCoro::Task<void> main(CompositionRoot& root, QStringList args,
                       std::optional<QList<StartupStep>> steps = std::nullopt);
QCoro::Task<void> _mainImpl(CompositionRoot& root, std::optional<QList<StartupStep>> steps = std::nullopt);

// The till's start-up steps, in order; they start the services `root` owns,
// so the root outlives them. A root runs these unless a test gave vel::main
// others, in a sequence of its own (CompositionRoot::startupSequence).
QList<StartupStep> defaultStartupSteps(CompositionRoot& root);

}  // namespace vel

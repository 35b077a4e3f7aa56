#pragma once

#include <QtGlobal>

namespace Test {

// The state letter of a process as the system shows it: R or S while it runs, T stopped, Z ended and not yet
// collected by its parent; '?' for none.
char processState(qint64 pid);

// Waits, without handling a single event, until the process has ended: its end is then known to the system but
// not yet to its parent's event loop. False when it still runs after the time.
bool waitUntilEndedUnhandled(qint64 pid, int timeoutMs);

} // namespace Test

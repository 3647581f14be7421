// SPDX-License-Identifier: MIT
// SIGINT and SIGTERM for the headless runs: the handler only notes the
// signal; the headless backend closes its "window" at the next frame and
// the tools end with 128 + the signal's number.
#pragma once

namespace komorebi {

// Installs the handlers (before SDL starts, which then leaves them alone).
void catchStopSignals();
// The signal received, 0 when none.
int stopSignalReceived();

}  // namespace komorebi

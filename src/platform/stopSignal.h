// SPDX-License-Identifier: MIT
// SIGINT and SIGTERM, one path for both backends: the handler only notes the
// signal; the backend closes its window at the next poll, the game ends as on
// a close, and the tools end with 128 + the signal's number.
#pragma once

namespace komorebi {

// Installs the handlers: before SDL starts (it then leaves them alone), or
// after, replacing SDL's own.
void catchStopSignals();
// The signal received, 0 when none.
int stopSignalReceived();

}  // namespace komorebi

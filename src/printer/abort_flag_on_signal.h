#pragma once

namespace lumivant {

class PortAbortFlag;

// A printer port's abort flag outlasts the program, so a signal that ends the program while the
// flag is changed must put it back first. Between these two calls SIGTERM, SIGHUP and SIGINT
// set the flag of the port `fd` back to `found` (the drivers' request is safe in a signal
// handler) and then take their former course: a handler installed before is called, a default
// action ends the program, an ignored signal stays ignored. One port at a time.
void PutBackOnSignal(PortAbortFlag& flag, int fd, bool found);
void StopPuttingBackOnSignal();

}  // namespace lumivant

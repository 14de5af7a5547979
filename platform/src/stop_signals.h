// What must happen however a stop signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT)
// ends the process: the registered actions run in one shared handler, then
// the signal ends the process with its default action (status 128 + signal).
// A signal the process was started ignoring stays ignored.
#pragma once

#include <csignal>

namespace pc::detail {

// Adds `action` to the handler (once, however often it is given). It runs
// inside a signal handler, so it may only call async-signal-safe functions.
void RunOnStopSignal(void (*action)());

// From now on the stop signals (but those the process was started ignoring)
// wait until the program asks for them with HeldStopSignal.
void HoldStopSignals();
// A stop signal that came while they were held, or 0.
int HeldStopSignal();
// Lets the held signals through: the handler runs its actions, then the
// signal's default action ends the process.
[[noreturn]] void EndByStopSignal(int signal_number);

// Holds the stop signals back while it lives; one that arrives meanwhile
// takes effect when it goes.
class StopSignalsHeld {
 public:
  StopSignalsHeld();
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;
  ~StopSignalsHeld();

 private:
  sigset_t previous_;
};

}  // namespace pc::detail

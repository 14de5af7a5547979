#include "stop_signals.h"

#include <unistd.h>

#include <array>

namespace pc::detail {

namespace {

constexpr std::array kStopSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t kMaxActions = 4;

// Written before the count that makes them visible, so the handler only
// ever sees complete entries.
std::array<void (*)(), kMaxActions> g_actions{};
volatile std::sig_atomic_t g_action_count = 0;

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : kStopSignals) {
    sigaddset(&set, signal_number);
  }
  return set;
}

extern "C" void OnStopSignal(int signal_number) {
  for (std::sig_atomic_t i = 0; i < g_action_count; ++i) {
    g_actions[static_cast<std::size_t>(i)]();
  }
  // Blocked while the handler runs, the signal takes effect when it returns.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void InstallHandler() {
  static bool installed = false;
  if (installed) {
    return;
  }
  installed = true;
  for (const int signal_number : kStopSignals) {
    struct sigaction previous {};
    // A null new action only queries; SIGHUP ignored under nohup, for example, is left ignored.
    if (sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    // Masks all four, so a second stop signal cannot interrupt the actions halfway.
    action.sa_mask = StopSignalSet();
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

void RunOnStopSignal(void (*action)()) {
  InstallHandler();
  for (std::sig_atomic_t i = 0; i < g_action_count; ++i) {
    if (g_actions[static_cast<std::size_t>(i)] == action) {
      return;
    }
  }
  if (g_action_count < static_cast<std::sig_atomic_t>(kMaxActions)) {
    g_actions[static_cast<std::size_t>(g_action_count)] = action;
    g_action_count = g_action_count + 1;
  }
}

void HoldStopSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : kStopSignals) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
      sigaddset(&set, signal_number);
    }
  }
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

int HeldStopSignal() {
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  for (const int signal_number : kStopSignals) {
    if (sigismember(&pending, signal_number) == 1) {
      return signal_number;
    }
  }
  return 0;
}

void EndByStopSignal(int signal_number) {
  const sigset_t set = StopSignalSet();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
  _exit(128 + signal_number);
}

StopSignalsHeld::StopSignalsHeld() {
  const sigset_t set = StopSignalSet();
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

StopSignalsHeld::~StopSignalsHeld() {
  // Puts back the earlier mask instead of unblocking, so an inner holder leaves an outer one's
  // block in place.
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace pc::detail

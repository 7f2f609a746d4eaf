// How an alert is carried out, the same for every source and both programs: what it alerted is
// kept in the settings file first (so neither this program nor another alerts the same crossing
// again), then it is sent. The decision is the transitions' (app/transitions.h); the sending is the
// program's own (the window without blocking, the command line waiting for the answer).
#pragma once

#include "app/effects.h"
#include "app/settings.h"

namespace kp {

// Keeps the state an alert leaves, under its source's keys.
void keepAlertState(SettingsFile& settings, const SendAlert& alert);

// Keeps that the user closed the alert's notification at `now`: for a day, no alert of its kind
// (the forecast's, or the measured values' and the estimate's) at its level or below is sent.
void keepClosedAlert(SettingsFile& settings, const AlertMessage& message, const QDateTime& now);

} // namespace kp

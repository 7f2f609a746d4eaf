// What the window keeps for the history (viewer/form1history.cpp): the range shown, the report's
// view kept meanwhile, the longer range read, the worker that merges and reads, the import.
#pragma once

#include "app/historyrange.h"
#include "app/reportload.h"
#include "app/shownhistory.h"
#include "fetch/backgroundjob.h"
#include "viewer/form1.h"
#include "viewer/importdialog.h"
#include "viewer/rangeview.h"

#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

struct TForm1::History
{
    explicit History(TForm1& form) : view(*form.ch, *form.Series1, *form.Series2, *form.Series3, *form.Series4) {}

    kp::RangeView view;
    kp::HistoryRange range = kp::HistoryRange::Report;
    std::optional<kp::ShownHistory> shown;   // the longer range drawn, once read
    std::vector<kp::KIndexPoint> reportPoints; // the report shown, for its CSV
    kp::BackgroundJob task;                    // merges and reads, one task at a time
    std::vector<kp::LoadedReport> pendingMerges;
    bool readPending = false; // the range shown is to be read by the next task
    bool reading = false;     // ... or is being read
    bool painted = false;     // the window has been painted once: the store may be read
    QPointer<kp::ImportDialog> import;
    QString importLine; // what the last import left in the notice
    QString exportFolder; // where the last export went
};

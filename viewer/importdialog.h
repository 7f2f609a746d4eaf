// "Load the record since 1932": GFZ Potsdam's Kp record imported into the history on a worker
// thread (app/historyimport.h, with a store of the worker's own), under a progress dialog with
// Cancel. The dialog does not block the window. A cancel stops the import, which leaves the store
// as before; `ended` comes once the worker has ended, cancelled or not, with what happened.
#pragma once

#include "app/historyimport.h"
#include "fetch/downloadsource.h"
#include "transfer/backgroundjob.h"

#include <QDateTime>
#include <QProgressDialog>
#include <QString>

namespace kp {

class ImportDialog : public QProgressDialog
{
    Q_OBJECT

public:
    ImportDialog(const DownloadSource& source, const QString& storePath, QWidget* parent = nullptr);
    // Stops a running import and waits for its worker.
    ~ImportDialog() override;

    // Shows the dialog and starts the import; `now` names a damaged store moved aside.
    void start(const QDateTime& now);
    bool isImporting() const { return job_.hasJob(); }

signals:
    // The import has ended; `storeNotice` is what the store's opening said (a damaged file moved
    // aside), empty when it simply opened.
    void ended(const kp::ImportOutcome& outcome, const QString& storeNotice);

private:
    void showProgress(const ImportProgress& progress);

    DownloadSource source_;
    QString storePath_;
    BackgroundJob job_;
};

} // namespace kp

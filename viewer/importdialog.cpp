#include "viewer/importdialog.h"

#include "app/importprogresstext.h"
#include "store/historystore.h"

#include <QMetaObject>
#include <memory>

namespace kp {
namespace {

const QString kCaption = QStringLiteral("Load the record since 1932");
const QString kCancelText = QStringLiteral("Cancel");
const QString kCancellingText = QStringLiteral("Cancelling the import…");
// Wide enough for the longest progress line.
constexpr int kMinimumWidth = 420;

// What the worker gives back.
struct ImportResult
{
    ImportOutcome outcome;
    QString storeNotice;
};

} // namespace

ImportDialog::ImportDialog(const DownloadSource& source, const QString& storePath, QWidget* parent)
    : QProgressDialog(parent), source_(source), storePath_(storePath)
{
    setWindowTitle(kCaption);
    setCancelButtonText(kCancelText);
    setWindowModality(Qt::NonModal);
    setMinimumDuration(0);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumWidth(kMinimumWidth);
    setLabelText(importProgressText({ImportStep::Download, 0, -1}));
    setRange(0, 0);
    connect(this, &QProgressDialog::canceled, this, [this] {
        job_.cancel();
        // Shown again until the worker has ended: the store is being put back as it was.
        setLabelText(kCancellingText);
        show();
    });
}

ImportDialog::~ImportDialog()
{
    job_.cancel();
    job_.wait();
}

void ImportDialog::start(const QDateTime& now)
{
    // The worker tells its progress here only when the text would change (a new percent or step).
    auto shownPercent = std::make_shared<std::pair<ImportStep, int>>(ImportStep::Download, -2);
    const auto job = [this, source = source_, path = storePath_, now, shownPercent](const CancelToken* cancel) {
        HistoryStore store(path, [now] { return now; });
        ImportResult result;
        result.storeNotice = store.movedAside().isEmpty() ? QString() : store.notice();
        const auto progress = [this, shownPercent](const ImportProgress& p) {
            const int percent = importProgressPercent(p);
            if (shownPercent->first == p.step && shownPercent->second == percent && percent >= 0)
                return;
            *shownPercent = {p.step, percent};
            // `this` outlives the worker: the destructor waits for it.
            QMetaObject::invokeMethod(this, [this, p] { showProgress(p); }, Qt::QueuedConnection);
        };
        result.outcome = importHistory(source, store, progress, cancel);
        return result;
    };
    job_.start(job, [this](const ImportResult& result) { emit ended(result.outcome, result.storeNotice); });
    show();
}

void ImportDialog::showProgress(const ImportProgress& progress)
{
    if (job_.cancelRequested() || !job_.hasJob())
        return;
    const int percent = importProgressPercent(progress);
    setLabelText(importProgressText(progress));
    if (percent < 0) {
        setRange(0, 0); // busy: the size is not known
    } else {
        setRange(0, 100);
        setValue(percent);
    }
}

} // namespace kp

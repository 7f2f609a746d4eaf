#include "viewer/chartexport.h"

#include "platform/failure.h"

#include <QFileDialog>
#include <QSaveFile>
#include <QTextStream>

namespace kp {
namespace {

constexpr char kPngFormat[] = "PNG";

[[noreturn]] void notSaved(const QString& path, const QString& reason)
{
    throw Failure(QStringLiteral("Could not save \"%1\": %2").arg(path, reason));
}

// Writes `path` in one go through `write`: the file is replaced only when all of it was written.
template <class Write> void saveWhole(const QString& path, Write write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        notSaved(path, file.errorString());
    if (!write(file))
        file.cancelWriting();
    if (!file.commit())
        notSaved(path, file.errorString());
}

} // namespace

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                        const QString& suffix)
{
    QFileDialog dialog(parent, caption, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QImage chartImage(Chart& chart)
{
    return chart.renderImage(chart.logicalDpiY(), chart.devicePixelRatioF());
}

void savePng(const QImage& image, const QString& path)
{
    saveWhole(path, [&](QSaveFile& file) { return image.save(&file, kPngFormat); });
}

void saveCsv(const std::vector<CsvRow>& rows, const QString& path)
{
    saveWhole(path, [&](QSaveFile& file) {
        QTextStream out(&file);
        writeCsv(out, rows, CsvColumns::TimeValueAndKind);
        out.flush();
        return out.status() == QTextStream::Ok;
    });
}

} // namespace kp

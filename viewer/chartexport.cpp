/*
 * Turns a chart into a picture, adds a caption band beneath one, and writes pictures or table rows
 * to files. Charts are rendered at the widget's own resolution and pixel ratio, and captionedImage
 * carries both over from the picture it gets. Both savers go through saveWhole, which throws a
 * Failure when the file cannot be opened, written or committed, so a normal return means the file
 * was replaced.
 */
#include "viewer/chartexport.h"

#include "platform/failure.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QSaveFile>
#include <QTextStream>

namespace kp {
namespace {

constexpr char kPngFormat[] = "PNG";

// The caption band: the chart's black, its white labels and silver axes, the labels' font.
const QColor kBandColor(Qt::black);
const QColor kTitleColor(Qt::white);
const QColor kLineColor(Qt::lightGray);
const QColor kRuleColor(0xC0, 0xC0, 0xC0);
constexpr const char* kCaptionFace = "Arial";
constexpr int kCaptionPoints = 8;
constexpr int kCaptionMargin = 6;  // pixels around the lines
constexpr int kCaptionSpacing = 2; // pixels between lines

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
    // After cancelWriting() the commit below returns false and drops what was written, so a failed
    // write also ends in notSaved and the old file stays.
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
    // The empty text tells the caller that no name was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QImage chartImage(Chart& chart)
{
    return chart.renderImage(chart.logicalDpiY(), chart.devicePixelRatioF());
}

QImage plainChartImage(Chart& chart)
{
    return chart.renderPlainImage(chart.logicalDpiY(), chart.devicePixelRatioF());
}

QStringList captionLines(const ExportCaption& caption)
{
    QStringList lines{caption.title};
    // Without a range the zone stands alone, with no space before it; there are three lines either
    // way.
    lines << (caption.range.isEmpty() ? caption.zone : caption.range + QLatin1Char(' ') + caption.zone);
    lines << caption.source;
    return lines;
}

QImage captionedImage(const QImage& chart, const ExportCaption& caption)
{
    const qreal ratio = chart.devicePixelRatio();
    // size() counts device pixels, while the layout below uses logical ones: at ratio 2, 1600 x
    // 800 becomes 800 x 400.
    const QSize logical = (QSizeF(chart.size()) / ratio).toSize();
    QFont font(QString::fromLatin1(kCaptionFace));
    font.setPointSize(kCaptionPoints);
    const QStringList lines = captionLines(caption);
    // Measured at the chart's resolution, so the band fits what is drawn into it.
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.setDotsPerMeterX(chart.dotsPerMeterX());
    probe.setDotsPerMeterY(chart.dotsPerMeterY());
    const QFontMetrics metrics(font, &probe);
    const int lineHeight = metrics.height();
    // Three lines of height 14 give 2 * 6 + 3 * 14 + 2 * 2 = 58 logical pixels.
    const int band = 2 * kCaptionMargin + int(lines.size()) * lineHeight + (int(lines.size()) - 1) * kCaptionSpacing;

    // Back to device pixels: at ratio 2, 400 + 58 logical rows become 916.
    QImage image((QSizeF(logical.width(), logical.height() + band) * ratio).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so that it draws in logical coordinates and the font, sized
    // in points, comes out as high as measured.
    image.setDevicePixelRatio(ratio);
    image.setDotsPerMeterX(chart.dotsPerMeterX());
    image.setDotsPerMeterY(chart.dotsPerMeterY());
    image.fill(kBandColor);
    QPainter painter(&image);
    painter.drawImage(QPoint(0, 0), chart);
    // The rule between chart and caption lies wholly in the band (a filled row; a line would
    // straddle the chart's last row).
    painter.fillRect(QRect(0, logical.height(), logical.width(), 1), kRuleColor);
    painter.setFont(font);
    // Longer lines are elided to this width, so a caption never widens the picture.
    const int width = logical.width() - 2 * kCaptionMargin;
    int top = logical.height() + kCaptionMargin;
    for (int i = 0; i < lines.size(); ++i) {
        painter.setPen(i == 0 ? kTitleColor : kLineColor);
        painter.drawText(QRect(kCaptionMargin, top, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(lines[i], Qt::ElideRight, width));
        top += lineHeight + kCaptionSpacing;
    }
    return image;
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
        // The stream buffers its text, so a failed write may show in status() only after the
        // flush.
        out.flush();
        return out.status() == QTextStream::Ok;
    });
}

} // namespace kp

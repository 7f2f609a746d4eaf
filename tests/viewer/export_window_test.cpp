// The window's exports read back, on a screen of device pixel ratio 2 (QT_SCALE_FACTOR=2, set for
// this binary in CMakeLists.txt): the PNG of Ctrl+S at the chart's width times that ratio, a valid
// image with the chart on it, without the markers and the readout of the moment, above a caption
// band; the CSV of the report's 30 days (with the forecast shown after it
// and without) and of "All" with their header, kinds and each value as its source wrote it.
#include "app/historyrange.h"
#include "tests/common/failurerecorder.h"
#include "tests/viewer/historywindowsupport.h"
#include "viewer/chartexport.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using kp::HistoryRange;
using kp::HistorySource;
using kptest::StoredRun;

constexpr qreal kRatio = 2; // QT_SCALE_FACTOR of this binary
constexpr int kReportPoints = 240;
constexpr int kForecastPoints = 3 * 8;
const QString kHeader = QStringLiteral("time_utc,kp,kind");

// What the file dialog was asked, and the answer it gives: a file in the test's folder.
struct SaveAnswer
{
    QString caption;
    QString suggested;
    QString path;
};

class WindowExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(folder.copySampleReport());
    }

    // A window whose file dialog answers `name` in the test's folder; the report pressed in.
    std::unique_ptr<TForm1> pressedForm(const QString& name)
    {
        ViewerSettings settings = folder.settings();
        answer.path = folder.path(name);
        settings.saveFileName = [this](QWidget*, const QString& caption, const QString& suggested, const QString&,
                                       const QString&) {
            answer.caption = caption;
            answer.suggested = suggested;
            return answer.path;
        };
        auto form = kptest::shownForm(settings);
        EXPECT_TRUE(kptest::pressAndWait(*form));
        EXPECT_TRUE(kptest::waitForHistory(*form));
        return form;
    }

    static void choose(TForm1& form, HistoryRange range)
    {
        form.setRange(range);
        ASSERT_TRUE(kptest::waitForHistory(form));
    }

    // The CSV written, line by line (the last line end gives no empty line).
    QStringList csvLines() const
    {
        QByteArray bytes = kptest::readAll(answer.path);
        EXPECT_TRUE(bytes.endsWith('\n'));
        bytes.chop(1);
        return QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    }

    kptest::HistoryFolder folder;
    SaveAnswer answer;
    QStringList failures;

private:
    kptest::FailureRecorder recorder_{failures};
};

// Ctrl+S in the report's view and in "All": a PNG of the chart's size times the device pixel
// ratio, with the chart drawn on it, under the name the dialog suggested for the range.
TEST_F(WindowExport, PngHasTheChartsSizeTimesTheDevicePixelRatio)
{
    ASSERT_TRUE(kptest::storeRuns(folder.storePath(),
                                  {{QDate(1932, 1, 1), 731 * 8, "2.333", HistorySource::DefinitiveRecord}}));
    const struct
    {
        HistoryRange range;
        const char* file;
        const char* source; // the caption's source starts so
        const char* from;   // the caption's range starts so
    } cases[] = {{HistoryRange::Report, "report.png", "NOAA SWPC report issued ", "15.11.2026 00:00 – "},
                 {HistoryRange::All, "all.png", "Kp record: GFZ Potsdam (CC BY 4.0)", "01.01.1932 00:00 – "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto form = pressedForm(QString::fromLatin1(c.file));
        choose(*form, c.range);
        ASSERT_EQ(form->ch->devicePixelRatioF(), kRatio) << "the screen is not at the ratio this test is for";
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(answer.caption, QStringLiteral("Save the chart as a PNG image"));
        EXPECT_TRUE(answer.suggested.endsWith(QStringLiteral("/kp-%1-2026-12-15.png").arg(kp::historyRangeKey(c.range))))
            << answer.suggested.toStdString();

        QImageReader reader(answer.path);
        EXPECT_EQ(reader.format(), QByteArray("png"));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.width(), form->ch->width() * kRatio);
        EXPECT_GT(image.height(), form->ch->height() * kRatio) << "no caption band";
        // The chart is on it: its background, curves, lines and text make many colours.
        QSet<QRgb> colours;
        for (int y = 0; y < form->ch->height() * kRatio; y += 3) {
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        }
        EXPECT_GT(colours.size(), 8);
        const kp::ExportCaption caption = kp::exportCaption(
            kp::captionFacts(form->model(), form->ch->look().title, form->ch->bottomAxis().minimum(),
                             form->ch->bottomAxis().maximum()),
            folder.settings().formatSettings);
        EXPECT_TRUE(caption.source.startsWith(QString::fromUtf8(c.source))) << caption.source.toStdString();
        EXPECT_TRUE(caption.range.startsWith(QString::fromUtf8(c.from))) << caption.range.toStdString();
    }
    // The button does what the key does.
    auto form = pressedForm(QStringLiteral("button.png"));
    form->pngButton->click();
    const QImage image(answer.path);
    EXPECT_EQ(image.width(), form->ch->width() * kRatio);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

// The rows of an image whose pixels are not all the band's black.
int inkedRows(const QImage& image, int fromRow, int toRow)
{
    int rows = 0;
    for (int y = fromRow; y < toRow; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 0x60) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// With the pointer on the curve (the markers moved there, the readout's overlay beside it), the
// PNG holds the chart as it would be without them: pixel for pixel the plain drawing, which is not
// the drawing on the screen; under it the caption band's lines.
TEST_F(WindowExport, PngLeavesOutTheMomentAndHasACaption)
{
    auto form = pressedForm(QStringLiteral("plain.png"));
    const QPoint onCurve(form->ch->bottomAxis().calcPosValue(120), form->ch->leftAxis().calcPosValue(2));
    form->chMouseMove(Qt::NoModifier, onCurve.x(), onCurve.y());
    QApplication::processEvents();
    ASSERT_GE(form->readoutState().MouseX, 2);
    form->pngButton->click();
    const QImage image = QImage(answer.path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());

    const QImage plain = kp::plainChartImage(*form->ch).convertToFormat(QImage::Format_RGB32);
    const QImage shown = kp::chartImage(*form->ch).convertToFormat(QImage::Format_RGB32);
    const QImage chartPart = image.copy(QRect(QPoint(0, 0), plain.size()));
    EXPECT_TRUE(chartPart == plain) << "the chart in the PNG is not the plain drawing";
    EXPECT_FALSE(chartPart == shown) << "the screen's drawing has the markers and the overlay";

    // Three lines of text in the band: title, range with the zone, source.
    const int bandTop = plain.height();
    EXPECT_GE(inkedRows(image, bandTop + 1, image.height()), 3 * 6);
    const kp::ExportCaption caption = kp::exportCaption(
        kp::captionFacts(form->model(), form->ch->look().title, form->ch->bottomAxis().minimum(),
                         form->ch->bottomAxis().maximum()),
        folder.settings().formatSettings);
    EXPECT_EQ(caption.range, QStringLiteral("15.11.2026 00:00 – 14.12.2026 21:00"));
    EXPECT_TRUE(caption.source.startsWith(QStringLiteral("NOAA SWPC report issued "))) << caption.source.toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

// The report's 30 days as CSV: every interval of the report, gaps as empty fields, each value as
// the report wrote it.
TEST_F(WindowExport, CsvOfTheReportsThirtyDays)
{
    auto form = pressedForm(QStringLiteral("month.csv"));
    ASSERT_EQ(form->range(), HistoryRange::Report);
    ASSERT_TRUE(form->csvButton->isEnabled());
    form->csvButton->click();
    EXPECT_EQ(answer.caption, QStringLiteral("Save the values as CSV"));
    EXPECT_TRUE(answer.suggested.endsWith(QStringLiteral("/kp-30d-2026-12-15.csv"))) << answer.suggested.toStdString();

    const QStringList lines = csvLines();
    ASSERT_EQ(lines.size(), 1 + kReportPoints);
    EXPECT_EQ(lines[0], kHeader);
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].endsWith(QStringLiteral(",report"))) << lines[i].toStdString();
    // From the sample report: 15 November's first values, a 2.33 on 17 November, and the gap
    // written -1.00 on 5 December.
    EXPECT_EQ(lines[1], QStringLiteral("2026-11-15T00:00:00Z,0.67,report"));
    EXPECT_EQ(lines[3], QStringLiteral("2026-11-15T06:00:00Z,5.00,report"));
    EXPECT_EQ(lines[1 + 2 * 8 + 1], QStringLiteral("2026-11-17T03:00:00Z,2.33,report"));
    EXPECT_EQ(lines[1 + 20 * 8 + 3], QStringLiteral("2026-12-05T09:00:00Z,,report"));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

// With the forecast shown after the report (its copy beside the report's), the 30 days' CSV holds
// the forecast's rows too: all three days, a gap where the report has measured, each row before
// the report's of its moment.
TEST_F(WindowExport, CsvOfThirtyDaysWithTheForecastShown)
{
    ASSERT_TRUE(kptest::writeAll(folder.path(QStringLiteral("forecast.txt")),
                                 kptest::readAll(kptest::fixturePath(QStringLiteral("forecast.txt")))));
    auto form = pressedForm(QStringLiteral("forecast.csv"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Series5 != nullptr; }, kptest::kLoadWaitMs));
    form->csvButton->click();

    const QStringList lines = csvLines();
    ASSERT_EQ(lines.size(), 1 + kReportPoints + kForecastPoints);
    EXPECT_EQ(lines[0], kHeader);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral(",forecast$"))).size(), kForecastPoints);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral(",report$"))).size(), kReportPoints);
    // 14 December: the report measured until 09:00, the forecast goes on from 12:00.
    const qsizetype measured = lines.indexOf(QStringLiteral("2026-12-14T09:00:00Z,,forecast"));
    ASSERT_GT(measured, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[measured + 1], QStringLiteral("2026-12-14T09:00:00Z,4.00,report"));
    EXPECT_EQ(lines[measured + 2], QStringLiteral("2026-12-14T12:00:00Z,2.67,forecast"));
    EXPECT_EQ(lines[measured + 3], QStringLiteral("2026-12-14T12:00:00Z,,report"));
    EXPECT_EQ(lines.last(), QStringLiteral("2026-12-16T21:00:00Z,4.00,forecast"));
    EXPECT_TRUE(lines.contains(QStringLiteral("2026-12-16T09:00:00Z,5.67,forecast")));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

// "All" as CSV: the stored values of the record, its preliminary part and the reports, each with
// its kind and its text as stored, the gaps between them left out; then 30 days again writes the
// report's values.
TEST_F(WindowExport, CsvOfAllWithEveryKind)
{
    const std::vector<StoredRun> runs = {{QDate(1932, 1, 1), 3, "3.333", HistorySource::DefinitiveRecord},
                                         {QDate(2026, 6, 1), 2, "2.667", HistorySource::PreliminaryRecord},
                                         {QDate(2026, 10, 1), 2, "2.33", HistorySource::Report}};
    ASSERT_TRUE(kptest::storeRuns(folder.storePath(), runs));
    auto form = pressedForm(QStringLiteral("all.csv"));
    choose(*form, HistoryRange::All);
    ASSERT_TRUE(form->csvButton->isEnabled());
    form->csvButton->click();
    EXPECT_TRUE(answer.suggested.endsWith(QStringLiteral("/kp-all-2026-12-15.csv"))) << answer.suggested.toStdString();

    // The press merged the sample report into the store: its values follow the stored runs.
    const QStringList lines = csvLines();
    ASSERT_GT(lines.size(), 8);
    EXPECT_EQ(lines.mid(0, 8), QStringList({kHeader,
                                            QStringLiteral("1932-01-01T00:00:00Z,3.333,record"),
                                            QStringLiteral("1932-01-01T03:00:00Z,3.333,record"),
                                            QStringLiteral("1932-01-01T06:00:00Z,3.333,record"),
                                            QStringLiteral("2026-06-01T00:00:00Z,2.667,record-preliminary"),
                                            QStringLiteral("2026-06-01T03:00:00Z,2.667,record-preliminary"),
                                            QStringLiteral("2026-10-01T00:00:00Z,2.33,report"),
                                            QStringLiteral("2026-10-01T03:00:00Z,2.33,report")}));
    EXPECT_EQ(lines[8], QStringLiteral("2026-11-15T00:00:00Z,0.67,report"));
    for (const QString& line : lines.mid(8)) {
        EXPECT_TRUE(line.endsWith(QStringLiteral(",report"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral(",,"))) << "a gap was written: " << line.toStdString();
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("2026-11-17T03:00:00Z,2.33,report")));

    // Back to 30 days: the report's rows, its gaps among them, and none of the record's.
    choose(*form, HistoryRange::Report);
    answer.path = folder.path(QStringLiteral("month-again.csv"));
    form->csvButton->click();
    const QStringList month = csvLines();
    ASSERT_EQ(month.size(), 1 + kReportPoints);
    EXPECT_EQ(month[1], QStringLiteral("2026-11-15T00:00:00Z,0.67,report"));
    EXPECT_TRUE(month.contains(QStringLiteral("2026-12-05T09:00:00Z,,report")));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

} // namespace

#include "report/report.h"

#include "platform/escapedtext.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "report/datewords.h"
#include "report/lines.h"
#include "report/momenttext.h"
#include "report/wordat.h"

#include <QTime>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace kp {
namespace {

// A line starting with one of these is the report's comment or header notation, not data.
constexpr char kCommentStart = '#';
constexpr char kHeaderStart = ':';
constexpr char kBlankByte = ' ';
constexpr int kYearField = 1;
constexpr int kMonthField = 2;
constexpr int kDayField = 3;
constexpr double kLowestK = 0;
constexpr double kHighestK = 9;
constexpr int kTwoDigitYearWindow = 50; // a short year lies in [currentYear - 50, currentYear + 50)
constexpr qsizetype kReadChunk = 1 << 16;
// Longest word shown in a day line or a failure text. Report words are a few characters; a longer
// one comes only from a damaged file, and a megabyte of unbroken text would stall the day list and
// the failure box for minutes. It is shown cut, with kCutMark after it.
constexpr qsizetype kMaxShownWordLength = 64;
constexpr QStringView kCutMark = u"...";
// The most of a refused date's words a failure shows, escaped.
constexpr qsizetype kMaxShownDateLength = 200;

// A whole number of at most nine digits (so it cannot overflow), or -1.
int smallNumber(QStringView text)
{
    if (!allDigits(text) || text.size() > 9)
        return -1;
    int value = 0;
    for (const QChar c : text)
        value = value * 10 + (c.unicode() - '0');
    return value;
}

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

QStringView fieldAt(const std::vector<QStringView>& fields, int n)
{
    return n >= 1 && n <= int(fields.size()) ? fields[n - 1] : QStringView();
}

// A word as a day line or a failure text shows it.
QStringView shownWord(QStringView word)
{
    return word.size() > kMaxShownWordLength ? word.first(kMaxShownWordLength) : word;
}

QString& appendShown(QString& text, QStringView word)
{
    text.append(shownWord(word));
    if (word.size() > kMaxShownWordLength)
        text.append(kCutMark);
    return text;
}

// The date as the day list writes it: day "." month "." year, the words unchanged (as shown).
QString dateText(QStringView year, QStringView month, QStringView day)
{
    QString text;
    appendShown(text, day).append(QLatin1Char('.'));
    appendShown(text, month).append(QLatin1Char('.'));
    return appendShown(text, year);
}

// Adds one data line's eight points and its day-list line; throws on a refused date.
void scanDataLine(QStringView line, const FormatSettings& fs, ReportContent& out, int currentYear)
{
    const std::vector<QStringView> fields = splitFields(line);
    const QStringView year = fieldAt(fields, kYearField);
    const QStringView month = fieldAt(fields, kMonthField);
    const QStringView day = fieldAt(fields, kDayField);
    const std::optional<QDate> date = reportDate(year, month, day, currentYear);
    if (!date) {
        throw ConvertError(
            QStringLiteral("'%1' is not a valid date").arg(escapedShown(dateText(year, month, day), kMaxShownDateLength)));
    }

    QString dayLine = dateText(year, month, day) + QStringLiteral(" - ");
    for (int i = 0; i < kValuesPerDay; ++i) {
        const QStringView field = fieldAt(fields, kFirstPlanetaryField + i);
        const int hour = i * kKpIntervalHours;
        KIndexPoint point;
        point.x = double(out.points.size());
        point.y = kIndexValue(field);
        point.label = kIndexLabel(*date, hour, fs);
        point.moment = QDateTime(*date, QTime(hour, 0), Qt::UTC);
        if (!std::isnan(point.y))
            point.text = field.toString();
        point.color = clLime;
        out.points.push_back(std::move(point));
        appendShown(dayLine, field).append(QLatin1Char(' '));
    }
    out.dayLines.append(dayLine);
}

} // namespace

QByteArray readReportFile(const QString& fileName)
{
    const QByteArray path = fileName.toLocal8Bit();
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        throw fileError(errno, fileName);
    struct stat info
    {
    };
    if (::fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode))
        throw fileError(EISDIR, fileName);
    QByteArray bytes;
    if (info.st_size > 0)
        bytes.reserve(qsizetype(info.st_size));
    char buffer[kReadChunk];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw fileError(errno, fileName);
        }
        bytes.append(buffer, qsizetype(n));
    }
    return bytes;
}

void scanReport(QByteArrayView bytes, const FormatSettings& fs, ReportContent& out, int currentYear)
{
    bool reading = false;
    Lines lines(bytes);
    while (const std::optional<QByteArrayView> line = lines.next()) {
        if (reading && isDataLine(*line))
            scanDataLine(QString::fromLatin1(*line), fs, out, currentYear);
        else if (isMarkerLine(*line))
            reading = true;
    }
}

bool isMarkerLine(QByteArrayView line)
{
    return line.contains(kReportMarker);
}

bool isDataLine(QByteArrayView line)
{
    if (line.isEmpty() || line.front() == kCommentStart || line.front() == kHeaderStart)
        return false;
    for (const char c : line) {
        if (c != kBlankByte)
            return true;
    }
    return false;
}

std::optional<QDate> dataLineDate(QByteArrayView line, int currentYear)
{
    const QString text = QString::fromLatin1(line);
    return dataLineDate(splitFields(text), currentYear);
}

std::optional<QDate> dataLineDate(const std::vector<QStringView>& fields, int currentYear)
{
    return reportDate(fieldAt(fields, kYearField), fieldAt(fields, kMonthField), fieldAt(fields, kDayField),
                      currentYear);
}

std::optional<QDate> reportDate(QStringView year, QStringView month, QStringView day, int currentYear)
{
    int y = smallNumber(year);
    const int m = smallNumber(month);
    const int d = smallNumber(day);
    if (y < 0 || m < 0 || d < 0)
        return std::nullopt;
    if (year.size() <= 2) {
        const int windowStart = currentYear - kTwoDigitYearWindow;
        y += windowStart / 100 * 100;
        if (y < windowStart)
            y += 100;
    }
    if (y < 1 || y > 9999)
        return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

double kIndexValue(QStringView field)
{
    double value = kGap;
    if (const auto whole = tryReadInt32(field)) {
        value = *whole;
    } else {
        // A plain decimal number with a "." : optional sign, digits around one point.
        qsizetype i = 0;
        if (i < field.size() && (field[i] == QLatin1Char('+') || field[i] == QLatin1Char('-')))
            ++i;
        const qsizetype point = field.indexOf(QLatin1Char('.'), i);
        if (point < 0)
            return kGap;
        const QStringView integer = field.mid(i, point - i);
        const QStringView fraction = field.mid(point + 1);
        if ((integer.isEmpty() && fraction.isEmpty()) || (!integer.isEmpty() && !allDigits(integer)) ||
            (!fraction.isEmpty() && !allDigits(fraction)))
            return kGap;
        bool ok = false;
        value = field.toString().toDouble(&ok);
        if (!ok)
            return kGap;
    }
    // Outside the scale, or NaN, is a gap; adding 0 turns a "-0" into 0.
    return value >= kLowestK && value <= kHighestK ? value + 0.0 : kGap;
}

QString kIndexLabel(const QDate& date, int hour, const FormatSettings& fs)
{
    QString label;
    label.reserve(14);
    appendMomentText(label, date, hour, 0, fs);
    return label;
}

} // namespace kp

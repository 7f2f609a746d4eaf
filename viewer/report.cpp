#include "viewer/report.h"

#include "platform/failure.h"
#include "platform/numbers.h"
#include "viewer/wordat.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kp {
namespace {

constexpr QByteArrayView kMarker = "#  Date";
constexpr QByteArrayView kMissingValue = "-1";
constexpr int kYearWord = 1;
constexpr int kMonthWord = 2;
constexpr int kDayWord = 3;
constexpr int kFirstValueWord = 23;
constexpr int kValuesPerDay = 8;
constexpr int kHoursPerValue = 3;
constexpr int kTwoDigitYearWindow = 50; // a short year lies in [currentYear - 50, currentYear + 50)
constexpr qsizetype kReadChunk = 1 << 16;
// Longest word shown in a day line or a failure text. Report words are a few characters; a longer
// one comes only from a damaged file, and a megabyte of unbroken text would stall the day list and
// the failure box for minutes. It is shown cut, with kCutMark after it.
constexpr qsizetype kMaxShownWordLength = 64;
constexpr QStringView kCutMark = u"...";

bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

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

QStringView wordAt(const std::vector<QStringView>& words, int n)
{
    return n >= 1 && n <= int(words.size()) ? words[n - 1] : QStringView();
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

// Appends a number below 100 in two digits.
void appendTwoDigits(QString& text, int value)
{
    text.append(QLatin1Char(char('0' + value / 10))).append(QLatin1Char(char('0' + value % 10)));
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
    const std::vector<QStringView> words = splitWords(line);
    const QStringView year = wordAt(words, kYearWord);
    const QStringView month = wordAt(words, kMonthWord);
    const QStringView day = wordAt(words, kDayWord);
    const std::optional<QDate> date = reportDate(year, month, day, currentYear);
    if (!date) {
        throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(dateText(year, month, day)));
    }

    QString dayLine = dateText(year, month, day) + QStringLiteral(" - ");
    for (int i = 0; i < kValuesPerDay; ++i) {
        const QStringView word = wordAt(words, kFirstValueWord + i);
        KIndexPoint point;
        point.x = double(out.firstX) + double(out.points.size());
        point.y = kIndexValue(word);
        point.label = kIndexLabel(*date, i * kHoursPerValue, fs);
        point.moment = QDateTime(*date, QTime(i * kHoursPerValue, 0), Qt::UTC);
        point.color = clLime;
        out.points.push_back(std::move(point));
        appendShown(dayLine, word).append(QLatin1Char(' '));
    }
    out.dayLines.append(dayLine);
}

} // namespace

QByteArray readReportFile(const QString& fileName)
{
    const QByteArray path = fileName.toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw fileError(errno, fileName);
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw fileError(EISDIR, fileName);
    }
    QByteArray bytes;
    if (info.st_size > 0)
        bytes.reserve(qsizetype(info.st_size));
    char buffer[kReadChunk];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throw fileError(error, fileName);
        }
        bytes.append(buffer, qsizetype(n));
    }
    ::close(fd);
    return bytes;
}

void scanReport(QByteArrayView bytes, const FormatSettings& fs, ReportContent& out, int currentYear)
{
    bool reading = false;
    qsizetype start = 0;
    // The test for the end comes after each line: an empty file still gives one empty line,
    // and a final line feed does not start another line.
    do {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        if (end > start && bytes[end - 1] == '\r')
            --end;
        const QByteArrayView line = bytes.sliced(start, end - start);
        start = next;

        const bool missingValues = line.contains(kMissingValue);
        if (reading && !missingValues)
            scanDataLine(QString::fromLatin1(line), fs, out, currentYear);
        if (line.contains(kMarker))
            reading = true;
    } while (start < bytes.size());
}

void readReport(const QString& fileName, const FormatSettings& fs, ReportContent& out)
{
    const QByteArray bytes = readReportFile(fileName);
    scanReport(bytes, fs, out);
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

double kIndexValue(QStringView word)
{
    if (const auto whole = tryReadInt32(word))
        return *whole;
    // A plain decimal number with a "." : optional sign, digits around one point.
    qsizetype i = 0;
    if (i < word.size() && (word[i] == QLatin1Char('+') || word[i] == QLatin1Char('-')))
        ++i;
    const qsizetype point = word.indexOf(QLatin1Char('.'), i);
    if (point < 0)
        return 0;
    const QStringView integer = word.mid(i, point - i);
    const QStringView fraction = word.mid(point + 1);
    if ((integer.isEmpty() && fraction.isEmpty()) || (!integer.isEmpty() && !allDigits(integer)) ||
        (!fraction.isEmpty() && !allDigits(fraction)))
        return 0;
    bool ok = false;
    const double value = word.toString().toDouble(&ok);
    return ok ? value : 0;
}

QString kIndexLabel(const QDate& date, int hour, const FormatSettings& fs)
{
    QString label;
    label.reserve(14);
    appendTwoDigits(label, date.day());
    label.append(QLatin1Char('.'));
    appendTwoDigits(label, date.month());
    label.append(QLatin1Char('.'));
    appendTwoDigits(label, date.year() % 100);
    label.append(QLatin1Char(' '));
    appendTwoDigits(label, hour);
    label.append(fs.timeSeparator).append(QLatin1String("00"));
    return label;
}

} // namespace kp

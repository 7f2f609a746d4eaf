#include "viewer/wordat.h"

namespace {
constexpr QChar kBlank = QLatin1Char(' ');
}

QString WordAt(int n, const QString& line)
{
    // One pass over a copy whose runs of blanks are single blanks, with one blank appended.
    QString copy;
    copy.reserve(line.size() + 1);
    for (const QChar c : line) {
        if (c != kBlank || copy.isEmpty() || copy.back() != kBlank)
            copy += c;
    }
    copy += kBlank;

    QString result;
    QString current;
    int count = 0;
    for (qsizetype i = 0; i < copy.size(); ++i) {
        if (copy[i] != kBlank) {
            current += copy[i];
            continue;
        }
        const bool last = i + 1 == copy.size();
        if (last || copy[i + 1] != kBlank) {
            ++count;
            if (count == n)
                result = current;
            current.clear();
        }
    }
    return result;
}

namespace kp {

std::vector<QStringView> splitWords(QStringView line)
{
    std::vector<QStringView> words;
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == kBlank)
        --end;
    if (end == 0)
        return words; // empty, or blanks only: no word anywhere
    qsizetype i = 0;
    if (line[0] == kBlank) {
        words.emplace_back(); // a leading run of blanks ends an empty first word
        while (line[i] == kBlank)
            ++i;
    }
    while (i < end) {
        const qsizetype start = i;
        while (i < end && line[i] != kBlank)
            ++i;
        words.push_back(line.mid(start, i - start));
        while (i < end && line[i] == kBlank)
            ++i;
    }
    return words;
}

} // namespace kp

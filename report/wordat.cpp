/*
 * Cuts a line into words at blanks, and words into fields at minus signs. WordAt works on a copy
 * and returns one word as its own text, while splitWords and splitFields return views without
 * copying. Those views point into the caller's line, so its text must outlive them.
 */
#include "report/wordat.h"

namespace {
constexpr QChar kBlank = QLatin1Char(' ');
constexpr QChar kMinus = QLatin1Char('-');

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

QString WordAt(int n, const QString& line)
{
    // One pass over a copy whose runs of blanks are single blanks, with one blank appended.
    QString copy;
    copy.reserve(line.size() + 1);
    for (const QChar c : line) {
        // A leading run keeps one blank because copy is still empty then: "  a b" becomes " a b ",
        // whose first blank ends an empty word 1.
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
        // A trailing run leaves two blanks here, its own and the appended one; only the second
        // ends the word, so it is counted once.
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
        // This needs no bound: end > 0 means that a character other than a blank follows.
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

std::vector<QStringView> splitFields(QStringView line)
{
    std::vector<QStringView> fields;
    for (const QStringView word : splitWords(line)) {
        qsizetype start = 0;
        // Starting at 1 leaves a word's own leading minus alone: "-1-1" is cut only at index 2.
        for (qsizetype i = 1; i < word.size(); ++i) {
            if (word[i] == kMinus && isDigit(word[i - 1])) {
                fields.push_back(word.sliced(start, i - start));
                start = i;
            }
        }
        fields.push_back(word.sliced(start));
    }
    return fields;
}

} // namespace kp

// Fuzz target: WordAt, the one-pass word picker, against splitWords, the all-at-once split the
// report scan uses. For every word number (and the numbers around them) both must agree.
#include "report/wordat.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Word numbers tried past the last word, and below 1.
constexpr int kBeyond = 2;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "wordat fuzzer: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString line = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::vector<QStringView> words = kp::splitWords(line);
    for (const QStringView word : words)
        check(!word.contains(QLatin1Char(' ')), "a word holds a blank");
    const int count = int(words.size());
    for (int n = -kBeyond; n <= count + kBeyond; ++n) {
        const QString expected = n >= 1 && n <= count ? words[size_t(n - 1)].toString() : QString();
        check(WordAt(n, line) == expected, "WordAt and splitWords disagree");
    }
    return 0;
}

// What the import's progress says, for the progress dialog and the terminal's progress line.
#include "app/importprogresstext.h"

#include <gtest/gtest.h>

namespace {

// Each row goes through both functions, so the sentence and the bare percentage must agree on the
// same progress.
TEST(ImportProgressText, EachStepInWords)
{
    using kp::ImportStep;
    const struct
    {
        kp::ImportProgress progress;
        // Megabytes are decimal with one place: 9'149'000 bytes give 9.1.
        const char* text;
        // -1 when the total is unknown (-1) or 0; the text then drops both percentage and total.
        // Otherwise whole percent: 9'149'000 of 20'200'000 is 45.29, so 45.
        int percent;
    } cases[] = {
        {{ImportStep::Download, 9'149'000, 20'200'000}, "Downloading the Kp record: 45% (9.1 of 20.2 MB)", 45},
        {{ImportStep::Download, 20'200'000, 20'200'000}, "Downloading the Kp record: 100% (20.2 of 20.2 MB)", 100},
        {{ImportStep::Download, 9'149'000, -1}, "Downloading the Kp record: 9.1 MB", -1},
        {{ImportStep::Download, 0, 0}, "Downloading the Kp record: 0.0 MB", -1},
        {{ImportStep::Merge, 162'000, 270'000},
         "Merging the Kp record into the history: 60% (162000 of 270000 intervals)", 60},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kp::importProgressText(c.progress), QString::fromLatin1(c.text));
        EXPECT_EQ(kp::importProgressPercent(c.progress), c.percent) << c.text;
    }
}

} // namespace

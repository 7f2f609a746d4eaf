/*
 * Checks the text given for a colour value, an identifier or eight hex digits after "$", and the
 * byte order used for painting.
 */
#include "platform/colors.h"

#include <gtest/gtest.h>
#include <map>

namespace {

TEST(Colors, ColourTextsFromTheTableOrHex)
{
    struct Case
    {
        TColor color;
        const char* text;
    };
    const Case cases[] = {
        {clLime, "clLime"},         {clYellow, "clYellow"},
        {clRed, "clRed"},           {clBlack, "clBlack"},
        {clMedGray, "clMedGray"},   {clNone, "clNone"},
        {clDefault, "clDefault"},   {clBtnFace, "clBtnFace"},
        {0xFF00000Fu, "clBtnFace"}, {cl3DDkShadow, "cl3DDkShadow"},
        {clMenuBar, "clMenuBar"},   {0xFF000019u, "$FF000019"},
        {0x00123456, "$00123456"},  {0x00ABCDEF, "$00ABCDEF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kp::colorToString(c.color), QLatin1String(c.text)) << std::hex << c.color;
}

TEST(Colors, EveryIdentifierNamesOneValue)
{
    std::map<QString, TColor> named;
    // Adding 0x10101 raises all three bytes by one, so this walks the 256 greys from black to
    // white. emplace refuses an identifier already seen and returns the earlier entry.
    for (TColor c = 0; c <= 0xFFFFFF; c += 0x10101) {
        const QString text = kp::colorToString(c);
        if (text.startsWith(QLatin1String("cl"))) {
            const auto [at, fresh] = named.emplace(text, c);
            EXPECT_TRUE(fresh) << text.toStdString() << " names both " << std::hex << at->second << " and " << c;
        }
    }
    // Without this, the loop would pass even if no grey had an identifier.
    EXPECT_GT(named.size(), 0u);
    for (TColor c = kSystemColorBase; c <= kSystemColorBase + 30; ++c) {
        const QString text = kp::colorToString(c);
        // Offset 25 (0x19) is the one gap in 0 to 30; it comes out as hex, as $FF000019 does
        // above.
        EXPECT_EQ(text.startsWith(QLatin1String("cl")), c != kSystemColorBase + 25) << text.toStdString();
    }
}

TEST(Colors, PaintColoursTakeRedFromTheLowByte)
{
    EXPECT_EQ(kp::toQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(kp::toQColor(clBlue), QColor(0, 0, 255));
    // 0x99 is the low byte and becomes red; 0x33, the third byte, becomes blue.
    EXPECT_EQ(kp::toQColor(0x00336699), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(kp::toQColor(clNone).alpha(), 0);
}

} // namespace

/*
 * Turns stored colour values into a text or into a colour to paint with. The text comes from a
 * search of one constant table, with hexadecimal digits as the fallback. The paint colour depends
 * on the value's top byte: system colours go through a palette role, plain ones are unpacked byte
 * by byte. Neither conversion changes any state, so they can be called in any order.
 */
#include "platform/colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace kp {
namespace {

struct ColorIdent
{
    TColor value;
    const char* name;
};

// The platform colour table: 22 plain colours and 30 system colours.
constexpr std::array<ColorIdent, 52> kColorTable{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
}};

// Many system colours share a role, so different values can paint alike: clWindow and clInfoBk
// both give Base.
QPalette::ColorRole systemRole(TColor color)
{
    switch (color) {
    case clWindow:
    case clInfoBk:
        return QPalette::Base;
    case clWindowText:
    case clMenuText:
    case clInfoText:
    case clCaptionText:
        return QPalette::WindowText;
    case clBtnText:
        return QPalette::ButtonText;
    case clHighlight:
    case clMenuHighlight:
    case clActiveCaption:
    case clGradientActiveCaption:
        return QPalette::Highlight;
    case clHighlightText:
        return QPalette::HighlightedText;
    case clBtnShadow:
    case clGrayText:
        return QPalette::Dark;
    case cl3DDkShadow:
    case clWindowFrame:
        return QPalette::Shadow;
    case clBtnHighlight:
    case cl3DLight:
        return QPalette::Light;
    case clHotLight:
        return QPalette::Link;
    // Catches the faces and bars, such as clBtnFace and clMenu, and also system numbers without a
    // name, so each input gets a role.
    default:
        return QPalette::Window;
    }
}

} // namespace

QString colorToString(TColor color)
{
    for (const ColorIdent& entry : kColorTable) {
        if (entry.value == color)
            return QString::fromLatin1(entry.name);
    }
    // The padding keeps leading zeros: 0x00123456 gives "$00123456". toUpper changes just the
    // digits a to f.
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

QColor toQColor(TColor color)
{
    // Must come before the byte unpacking, which would turn clNone (0x1FFFFFFF) into white and
    // clDefault (0x20000000) into black.
    if (color == clNone || color == clDefault)
        return Qt::transparent;
    // The palette is read at each call, so a changed palette takes effect at the next conversion.
    if ((color & 0xFF000000u) == kSystemColorBase)
        return QGuiApplication::palette().color(systemRole(color));
    // Red is the low byte: clSkyBlue, 0xF0CAA6, gives red 0xA6, green 0xCA, blue 0xF0.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

} // namespace kp

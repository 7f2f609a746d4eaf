/*
 * Keeps a width and a text per panel in two parallel lists and paints them as sunken frames.
 * setPanelWidths must come first, since until then there are no panels and every index is refused.
 * Painting and partial repaints both take their geometry from panelRect, so they agree on where a
 * panel lies.
 */
#include "platform/statusbar.h"

#include "platform/failure.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kp {
namespace {
constexpr int kTextPadding = 3;
constexpr int kPanelGap = 2;
} // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatusBar::setPanelWidths(const QList<int>& widths)
{
    widths_ = widths;
    // Both lists must keep the same length: checkIndex tests against the widths only, yet also
    // guards access to the texts. Setting widths therefore discards all earlier texts.
    texts_ = QStringList(widths.size(), QString());
    update();
}

int StatusBar::panelWidth(int index) const
{
    checkIndex(index);
    return widths_[index];
}

void StatusBar::setPanelText(int index, const QString& text)
{
    checkIndex(index);
    // An unchanged text causes no repaint, which matters to callers that set texts often.
    if (texts_[index] == text)
        return;
    texts_[index] = text;
    update(panelRect(index));
}

QString StatusBar::panelText(int index) const
{
    checkIndex(index);
    return texts_[index];
}

QRect StatusBar::panelRect(int index) const
{
    checkIndex(index);
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += widths_[i];
    // With widths 100, 50 and 80 in a bar 300 wide, panel 1 spans 100 to 150 and panel 2 spans 150
    // to 300; the stored 80 is not used here.
    const int right = index == panelCount() - 1 ? width() : left + widths_[index];
    // When the bar is narrower than the widths before the panel, the difference is negative and
    // the width becomes 0.
    return QRect(left, 0, std::max(0, right - left), height());
}

QSize StatusBar::sizeHint() const
{
    return QSize(200, kHeight);
}

void StatusBar::checkIndex(int index) const
{
    if (index < 0 || index >= panelCount())
        throw ListIndexError(index);
}

void StatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < panelCount(); ++i) {
        const QRect r = panelRect(i).adjusted(0, 1, -kPanelGap, -1);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = r;
        frame.frameShape = QFrame::Panel;
        frame.state |= QStyle::State_Sunken;
        frame.lineWidth = 1;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(r.adjusted(kTextPadding, 0, -kTextPadding, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         texts_[i]);
    }
}

} // namespace kp

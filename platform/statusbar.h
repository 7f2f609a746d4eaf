// A status bar of plain text panels with stored widths: each panel's right edge is the running
// sum of the widths up to it, except the last panel, which always reaches the right end.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace kp {

class StatusBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 19;

    explicit StatusBar(QWidget* parent = nullptr);

    void setPanelWidths(const QList<int>& widths); // one entry per panel; texts start empty
    int panelCount() const { return int(widths_.size()); }
    int panelWidth(int index) const;

    // Throws ListIndexError for an index outside the panels.
    void setPanelText(int index, const QString& text);
    QString panelText(int index) const;

    // The panel's extent in the bar's coordinates.
    QRect panelRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void checkIndex(int index) const;

    QList<int> widths_;
    QStringList texts_;
};

} // namespace kp

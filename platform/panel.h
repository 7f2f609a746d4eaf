// A plain panel with a one-pixel raised bevel that draws its caption centred, behind whatever it
// holds. The bevel takes no room from the children: they are placed from the panel's own edges.
#pragma once

#include <QString>
#include <QWidget>

namespace kp {

class Panel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit Panel(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

} // namespace kp

#include "tests/common/testsupport.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QMouseEvent>
#include <QTcpServer>
#include <QWidget>

namespace kptest {

QString fixturePath(const QString& name)
{
    return QStringLiteral(KP_TEST_FIXTURES) + QLatin1Char('/') + name;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

kp::FormatSettings englishFormat()
{
    kp::FormatSettings fs;
    fs.decimalSeparator = QLatin1Char('.');
    fs.thousandSeparator = QLatin1Char(',');
    fs.timeSeparator = QLatin1Char(':');
    return fs;
}

kp::FormatSettings germanFormat()
{
    kp::FormatSettings fs;
    fs.decimalSeparator = QLatin1Char(',');
    fs.thousandSeparator = QLatin1Char('.');
    fs.timeSeparator = QLatin1Char(':');
    return fs;
}

quint16 closedLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // free again once the probe closes
}

void movePointer(QWidget* widget, QPoint pixel)
{
    const QPoint global = widget->mapToGlobal(pixel);
    QCursor::setPos(global);
    QMouseEvent move(QEvent::MouseMove, QPointF(pixel), QPointF(global), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QApplication::processEvents();
}

} // namespace kptest

#include "platform/application.h"

#include "platform/escapedtext.h"
#include "platform/failure.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <exception>
#include <new>

namespace kp {
namespace {

// Shown for a throw of anything that is not an exception class of ours or of the standard library.
constexpr char kUnknownFailure[] = "Unknown error";

FailureBox& installedBox()
{
    static FailureBox box;
    return box;
}

void showModalBox(const QString& caption, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, caption, message, QMessageBox::Ok);
    // A message may name words from outside (a report's date field): never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

FailureBox setFailureBox(FailureBox box)
{
    return std::exchange(installedBox(), std::move(box));
}

QString applicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.isEmpty() && !QCoreApplication::arguments().isEmpty())
        name = QFileInfo(QCoreApplication::arguments().constFirst()).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

void showFailure(const QString& message)
{
    const QString text = failureBoxText(escapedControls(message, LineBreaks::Kept));
    if (const FailureBox& box = installedBox())
        box(applicationTitle(), text);
    else
        showModalBox(applicationTitle(), text);
}

void guarded(const std::function<void()>& body)
{
    try {
        body();
    } catch (const Failure& failure) {
        showFailure(failure.message());
    } catch (const std::bad_alloc&) {
        showFailure(QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        showFailure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showFailure(QString::fromLatin1(kUnknownFailure));
    }
}

} // namespace kp

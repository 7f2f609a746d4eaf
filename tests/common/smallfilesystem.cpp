#include "tests/common/smallfilesystem.h"

#include "testing/childprocess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace kptest {

namespace {

// Tells the child where to mount its tmpfs; unset in the parent.
constexpr char kScratchVariable[] = "KPTEST_SMALL_FILE_SYSTEM";
const QString kUnshare = QStringLiteral("/usr/bin/unshare");
// Longest the child may take: far below the test's own limit, far above what a test on a few
// hundred kilobytes takes.
constexpr int kChildLimitMs = 90000;
// The file that fills the file system, and the largest write that fills it.
const QString kFillerName = QStringLiteral(".filler");
constexpr std::size_t kFillChunk = 64 * 1024;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The ways to a mount namespace of our own, in the order they are tried: as root, a mount
// namespace alone; otherwise (or where root may not) with a user namespace in which we are root.
std::vector<QStringList> unshareWays()
{
    std::vector<QStringList> ways;
    if (::geteuid() == 0)
        ways.push_back({QStringLiteral("-m")});
    ways.push_back({QStringLiteral("-rm")});
    return ways;
}

} // namespace

SmallFileSystem::SmallFileSystem(qint64 size)
{
    scratch_ = qEnvironmentVariable(kScratchVariable);
    inChild_ = !scratch_.isEmpty();
    if (!inChild_)
        return;
    // Nothing the test starts is a child of this kind.
    qunsetenv(kScratchVariable);
    const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0700";
    if (::mount("kptest", QFile::encodeName(scratch_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        failure_ = QStringLiteral("a tmpfs cannot be mounted here: ") + systemReason(errno);
        return;
    }
    path_ = scratch_;
}

SmallFileSystem::~SmallFileSystem()
{
    // The mount goes with the child's namespace.
}

QString SmallFileSystem::runTestInChild()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return QStringLiteral("no scratch folder: ") + scratch.errorString();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kScratchVariable), scratch.path());

    QStringList refused;
    for (const QStringList& way : unshareWays()) {
        QProcess child;
        dieWithParent(child);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(kUnshare, way + QStringList{QCoreApplication::applicationFilePath(), filter});
        const bool ended = child.waitForFinished(kChildLimitMs);
        if (!ended) {
            child.kill();
            child.waitForFinished(kChildLimitMs);
        }
        const QString output = QString::fromLocal8Bit(child.readAll());
        if (!output.contains(QLatin1String("[ RUN      ]"))) {
            // The namespace was not made; the test never ran.
            const QString why = output.trimmed().isEmpty() ? child.errorString() : output.trimmed();
            refused << QStringLiteral("unshare %1: %2").arg(way.join(' '), why);
            continue;
        }
        if (!ended) {
            ADD_FAILURE() << "the test did not end within " << kChildLimitMs
                          << " ms on the small file system:\n"
                          << output.toStdString();
            return {};
        }
        if (output.contains(QLatin1String("[  SKIPPED ] 1 test")))
            return QStringLiteral("skipped on the small file system:\n") + output;
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
            !output.contains(QLatin1String("[  PASSED  ] 1 test")))
            ADD_FAILURE() << "on the small file system:\n" << output.toStdString();
        return {};
    }
    return QStringLiteral("no mount namespace of its own here (") + refused.join(QStringLiteral("; ")) +
           QLatin1Char(')');
}

bool SmallFileSystem::fill(qint64 leave)
{
    if (path_.isEmpty())
        return false;
    const QByteArray filler = QFile::encodeName(path_ + QLatin1Char('/') + kFillerName);
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure_ = QStringLiteral("the filler cannot be made: ") + systemReason(errno);
        return false;
    }
    const std::vector<char> chunk(kFillChunk, 'x');
    int error = 0;
    // Ever smaller writes, down to one byte, until not even that fits.
    for (std::size_t size = kFillChunk; size > 0 && (error == 0 || error == ENOSPC); size /= 2) {
        error = 0;
        while (true) {
            const ssize_t written = ::write(fd, chunk.data(), size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0) {
                error = errno;
                break;
            }
        }
    }
    if (error == ENOSPC && leave > 0) {
        const off_t full = ::lseek(fd, 0, SEEK_END);
        if (::ftruncate(fd, std::max<off_t>(0, full - off_t(leave))) != 0)
            error = errno;
    }
    ::close(fd);
    if (error != ENOSPC) {
        failure_ = QStringLiteral("the file system did not fill up: ") + systemReason(error);
        return false;
    }
    return true;
}

void SmallFileSystem::free()
{
    if (!path_.isEmpty())
        ::unlink(QFile::encodeName(path_ + QLatin1Char('/') + kFillerName).constData());
}

} // namespace kptest

// The checked sink every download writes through: only a committed file that passed its check
// replaces the target, with the target's permissions and through its symbolic link; and on a full
// file system (a small tmpfs in a mount namespace of its own) a write fails where it happens, with
// the system's reason, and the earlier copy stays byte for byte with no temporary file beside it.
#include "transfer/checkedsink.h"
#include "testing/testfiles.h"
#include "tests/common/smallfilesystem.h"
#include "tests/ftp/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString kName = QStringLiteral("DGD.txt");
const QByteArray kEarlier = "the earlier copy\r\n";
// Bytes handed to the sink at a time, as the ways do.
constexpr qsizetype kChunk = 16 * 1024;

QByteArray newContent(qsizetype size)
{
    QByteArray bytes;
    for (qsizetype i = 0; bytes.size() < size; ++i)
        bytes += "line " + QByteArray::number(i) + " of the new copy\r\n";
    bytes.truncate(size);
    return bytes;
}

// Writes `content` through a fresh sink into `target` in chunks and commits it; the first reason
// any step gives, or empty.
QString writeThrough(const QString& target, const QByteArray& content, kp::SinkRules rules = {})
{
    if (rules.maxSize == 0)
        rules.maxSize = content.size();
    kp::CheckedSink sink(target, std::move(rules));
    if (QString failed = sink.open(); !failed.isEmpty())
        return failed;
    for (qsizetype at = 0; at < content.size(); at += kChunk) {
        if (QString failed =
                sink.write(QByteArrayView(content).sliced(at, std::min(kChunk, content.size() - at)));
            !failed.isEmpty())
            return failed;
    }
    return sink.commit();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

mode_t permissions(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class CheckedSinkTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString target() const { return dir_.filePath(kName); }
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

TEST_F(CheckedSinkTest, CommitReplacesTheTargetKeepingItsPermissions)
{
    ASSERT_TRUE(kptest::writeAll(target(), kEarlier));
    ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), 0640), 0);
    const QByteArray content = newContent(3 * kChunk + 7);

    EXPECT_EQ(writeThrough(target(), content), QString());

    EXPECT_TRUE(kptest::readAll(target()) == content);
    EXPECT_EQ(permissions(target()), mode_t(0640));
    EXPECT_EQ(entries(folder()), QStringList{kName});
}

TEST_F(CheckedSinkTest, ANewCopyGetsTheUsualPermissions)
{
    const mode_t mask = ::umask(022);
    EXPECT_EQ(writeThrough(target(), newContent(100)), QString());
    ::umask(mask);
    EXPECT_EQ(permissions(target()), mode_t(0644));
}

// A copy reached through a link is replaced where the link leads; the link stays.
TEST_F(CheckedSinkTest, ALinkStaysALink)
{
    const QString real = QDir(folder()).filePath(QStringLiteral("real.txt"));
    ASSERT_TRUE(kptest::writeAll(real, kEarlier));
    ASSERT_TRUE(QFile::link(real, target()));
    const QByteArray content = newContent(500);

    EXPECT_EQ(writeThrough(target(), content), QString());

    EXPECT_TRUE(QFileInfo(target()).isSymLink());
    EXPECT_TRUE(kptest::readAll(real) == content);
    EXPECT_EQ(entries(folder()), (QStringList{kName, QStringLiteral("real.txt")}));
}

// Whatever stops a sink before its commit leaves the target as it was and nothing beside it.
TEST_F(CheckedSinkTest, AnythingButACommitLeavesTheTarget)
{
    ASSERT_TRUE(kptest::writeAll(target(), kEarlier));
    const QByteArray content = newContent(2 * kChunk);

    EXPECT_EQ(writeThrough(target(), content,
                           {content.size(), [](const QByteArray&) { return QStringLiteral("no report"); }}),
              QStringLiteral("no report"));
    EXPECT_TRUE(kptest::readAll(target()) == kEarlier);
    EXPECT_EQ(entries(folder()), QStringList{kName});

    {
        kp::CheckedSink abandoned(target(), {content.size(), {}});
        ASSERT_EQ(abandoned.open(), QString());
        ASSERT_EQ(abandoned.write(content), QString());
    }
    EXPECT_TRUE(kptest::readAll(target()) == kEarlier);
    EXPECT_EQ(entries(folder()), QStringList{kName});
}

TEST_F(CheckedSinkTest, AFolderInThePlaceOfTheTarget)
{
    ASSERT_TRUE(QDir().mkpath(target()));
    EXPECT_EQ(writeThrough(target(), newContent(10)),
              QStringLiteral("could not create a temporary file for \"%1\": Is a directory").arg(target()));
    EXPECT_EQ(entries(folder()), QStringList{kName});
}

// A rename that fails (a folder came in the target's place meanwhile) is the commit's reason, and
// the temporary file goes.
TEST_F(CheckedSinkTest, ARenameThatFailsIsSaid)
{
    kp::CheckedSink sink(target(), {100, {}});
    ASSERT_EQ(sink.open(), QString());
    ASSERT_EQ(sink.write(newContent(100)), QString());
    ASSERT_TRUE(QDir().mkpath(QDir(target()).filePath(QStringLiteral("inside"))));

    EXPECT_EQ(sink.commit(), QStringLiteral("could not replace \"%1\": Is a directory").arg(target()));
    EXPECT_EQ(entries(folder()), QStringList{kName});
}

// While the new file is written it has no name where the file system allows (a tmpfs does), so
// a process killed meanwhile leaves nothing beside the copy; it gets one only to be renamed.
TEST(CheckedSinkOnATmpfs, NothingBesideTheCopyWhileItIsWritten)
{
    KPTEST_ON_SMALL_FILE_SYSTEM(disk, 1024 * 1024);
    const QString target = QDir(disk.path()).filePath(kName);
    ASSERT_TRUE(kptest::writeAll(target, kEarlier));
    const QByteArray content = newContent(5 * kChunk);
    kp::CheckedSink sink(target, {content.size(), {}});
    ASSERT_EQ(sink.open(), QString());
    ASSERT_EQ(sink.write(content), QString());
    EXPECT_EQ(entries(disk.path()), QStringList{kName});

    EXPECT_EQ(sink.commit(), QString());
    EXPECT_TRUE(kptest::readAll(target) == content);
    EXPECT_EQ(entries(disk.path()), QStringList{kName});
}

// A full file system, with no byte left or with room for a part of the file: the write fails
// there, says the system's reason, and the earlier copy stays byte for byte.
struct FullDiskCase
{
    const char* name;
    qsizetype size; // of the new file
    qint64 leave;   // bytes left free on the file system before the write
};

void PrintTo(const FullDiskCase& c, std::ostream* out)
{
    *out << c.name;
}

const FullDiskCase kFullDiskCases[] = {
    {"SmallFileNoRoom", 4000, 0},
    {"LargeFileNoRoom", 200 * 1024, 0},
    {"LargeFileRoomForAPart", 200 * 1024, 64 * 1024},
    {"SmallFileRoomForAPart", 12 * 1024, 8 * 1024},
};

// The tmpfs: room for the earlier copy and the filler.
constexpr qint64 kFileSystemSize = 512 * 1024;

class CheckedSinkFullDisk : public ::testing::TestWithParam<FullDiskCase>
{
};

TEST_P(CheckedSinkFullDisk, FailsWhereItHappensAndKeepsTheEarlierCopy)
{
    KPTEST_ON_SMALL_FILE_SYSTEM(disk, kFileSystemSize);
    const FullDiskCase& c = GetParam();
    const QString target = QDir(disk.path()).filePath(kName);
    ASSERT_TRUE(kptest::writeAll(target, kEarlier));
    ASSERT_TRUE(disk.fill(c.leave)) << disk.failure().toStdString();
    const QStringList before = entries(disk.path());

    EXPECT_EQ(writeThrough(target, newContent(c.size)),
              QStringLiteral("could not write \"%1\": No space left on device").arg(target));

    EXPECT_TRUE(kptest::readAll(target) == kEarlier) << "the earlier copy changed";
    EXPECT_EQ(entries(disk.path()), before);
    // With room again, the same file goes through.
    disk.free();
    EXPECT_EQ(writeThrough(target, newContent(c.size)), QString());
    EXPECT_TRUE(kptest::readAll(target) == newContent(c.size));
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckedSinkFullDisk, ::testing::ValuesIn(kFullDiskCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// A full disk for a test. The test runs again in a child process: the same test binary with only
// that test selected, in a mount namespace of its own (unshare -m as root, unshare -rm otherwise),
// where a small tmpfs is mounted over a scratch folder. The mount is seen only by that child and
// what it starts, and goes with it; the child fills the file system and then does what the test
// checks. The parent takes the child's outcome as the test's: its failures with its output, or a
// skip (with the reason) where no mount namespace or tmpfs can be had here.
//
//   TEST(Store, FullDisk)
//   {
//       KPTEST_ON_SMALL_FILE_SYSTEM(disk, 256 * 1024);
//       ... disk.path() lies on the tmpfs; disk.fill() leaves no byte free ...
//   }
#pragma once

#include <QString>
#include <gtest/gtest.h>

namespace kptest {

class SmallFileSystem
{
public:
    // In the child: mounts a tmpfs of `size` bytes (whole pages) over the scratch folder.
    explicit SmallFileSystem(qint64 size);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // Whether this is the child, where the test's body runs on the small file system.
    bool inChild() const { return inChild_; }

    // In the parent: runs the current test in the child and reports the child's failures as this
    // test's. The reason the child could not run the test here (then the test is skipped), else
    // empty.
    QString runTestInChild();

    // In the child: why the tmpfs is not there, else empty.
    const QString& failure() const { return failure_; }
    // In the child: the folder on the tmpfs.
    const QString& path() const { return path_; }
    // In the child: fills the file system to its last byte with a file of its own, then frees
    // `leave` bytes of it again (in whole pages); false when it did not fill up (the reason goes
    // to failure()).
    bool fill(qint64 leave = 0);
    // In the child: frees what fill() took.
    void free();

private:
    bool inChild_ = false;
    QString path_;
    QString failure_;
    QString scratch_; // the parent's folder that the child mounts over
};

} // namespace kptest

// Runs the rest of the test body on a small file system named `fs` of `size` bytes, in a child
// process. In the parent the test ends here: with the child's outcome, or skipped where the file
// system cannot be had.
#define KPTEST_ON_SMALL_FILE_SYSTEM(fs, size)                                                                \
    kptest::SmallFileSystem fs(size);                                                                        \
    if (!fs.inChild()) {                                                                                     \
        if (const QString unavailable = fs.runTestInChild(); !unavailable.isEmpty())                         \
            GTEST_SKIP() << unavailable.toStdString();                                                       \
        return;                                                                                              \
    }                                                                                                        \
    if (!fs.failure().isEmpty())                                                                             \
    GTEST_SKIP() << fs.failure().toStdString()

#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testing_fs {

// A tmpfs mounted for one test, small enough to fill at once. Mounting needs root; where
// it cannot be mounted, available() is false and skipReason() says why.
class SmallFileSystem
{
public:
    SmallFileSystem();
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool available() const { return m_mounted; }
    const QString& skipReason() const { return m_skipReason; }
    QString filePath(const QString& name) const;

    // Writes `bytes` to `name` directly, for the older file a writer must keep.
    void put(const QString& name, const QByteArray& bytes) const;
    // Takes every free block, so that the next write fails with ENOSPC.
    void fill() const;

private:
    QTemporaryDir m_dir;
    QString m_skipReason;
    bool m_mounted = false;
};

} // namespace testing_fs

// Skips the current test, with its reason, where no small file system can be mounted.
#define SKIP_UNLESS_MOUNTED(fs) \
    if (!(fs).available()) \
    GTEST_SKIP() << qPrintable((fs).skipReason())

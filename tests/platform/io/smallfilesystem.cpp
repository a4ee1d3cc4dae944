/*
 * Mounts a 256 KiB tmpfs over a temporary directory, so that a test can run out of disk space
 * quickly. The constructor either mounts it or records why it could not, and the destructor
 * detaches the mount before the directory member removes its path. A test that needs an older file
 * writes it before filling, since filling leaves no room for one.
 */
#include "platform/io/smallfilesystem.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <sys/mount.h>
#include <unistd.h>

namespace testing_fs {

SmallFileSystem::SmallFileSystem()
{
    if (::geteuid() != 0) {
        m_skipReason = QStringLiteral(
            "mounting a small tmpfs to fill needs root; run the tests as root (CI does)");
        return;
    }
    const QByteArray path = QFile::encodeName(m_dir.path());
    if (::mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") != 0) {
        m_skipReason = QStringLiteral("cannot mount a tmpfs on %1: %2")
                           .arg(m_dir.path(), QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallFileSystem::~SmallFileSystem()
{
    // Runs before m_dir is destroyed, which then finds the plain directory again. MNT_DETACH works
    // even while a file there is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString SmallFileSystem::filePath(const QString& name) const
{
    return m_dir.filePath(name);
}

void SmallFileSystem::put(const QString& name, const QByteArray& bytes) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error("cannot write the test file " + name.toStdString());
}

void SmallFileSystem::fill() const
{
    // Unbuffered, so that each result comes from the file system; a buffer would accept bytes that
    // have no room.
    QFile filler(filePath(QStringLiteral(".filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw std::runtime_error("cannot create the filler file");
    const QByteArray block(4096, 'x');
    // Ends at the first short or failed write, after at most 64 blocks of 4096 bytes.
    while (filler.write(block) == block.size()) {}
    // A partial page may still be free: one byte at a time takes it.
    while (filler.write("x", 1) == 1) {}
}

} // namespace testing_fs

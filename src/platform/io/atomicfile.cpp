/*
 * Replaces a file's contents in one step: bytes go to a locked temporary beside the target, and
 * commit() syncs it and renames it into place. The constructor makes the checks that can fail
 * early, clears what dead writers left and registers the temporary with Temporaries; write() may
 * then be called repeatedly, and commit() once at the end. Links are resolved through
 * writtenPath(), both when the temporary is placed and again at the rename. failWriting() turns
 * errors into WriteError.
 */
#include "platform/io/atomicfile.h"

#include "platform/io/temporaries.h"
#include "platform/io/writeerror.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void failWriting(const QString& path, const QString& reason,
                              WriteError::Fault fault = WriteError::Fault::System)
{
    throw WriteError(path, reason, fault);
}

// The file a path writes to: a link's target, so that the link itself stays a link.
QString writtenPath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    // A dangling link has no canonical path, so the name it points to is used and the rename
    // creates that file.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// A rename is only as durable as the folder entry that records it.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: by now the rename has happened, so a folder that cannot be opened is not
    // reported as a failed write.
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

constexpr QFile::Permissions kNewFilePermissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                                   | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;

} // namespace

AtomicFile::AtomicFile(const QString& path, std::optional<QFile::Permissions> permissions)
    : m_path(path)
{
    checkTarget(path);
    const QFileInfo target(writtenPath(path));
    if (permissions)
        m_permissions = *permissions;
    else
        m_permissions = target.exists() ? target.permissions() : kNewFilePermissions;
    removeStaleTemporaries(target);
    // Beside the target, so that the rename stays within one file system; for a.ini the name is
    // like .a.ini.Ab12Cd.
    m_file.setFileTemplate(
        target.dir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".XXXXXX")));
    if (!m_file.open())
        fail(m_file.errorString());
    // Held until the file is renamed or removed: a lock tells a live writer's temporary
    // from one a killed process left.
    ::flock(m_file.handle(), LOCK_EX | LOCK_NB);
    m_slot = Temporaries::add(QFile::encodeName(m_file.fileName()));
}

AtomicFile::~AtomicFile()
{
    Temporaries::remove(m_slot);
}

void AtomicFile::removeStaleTemporaries(const QFileInfo& target)
{
    const QByteArray prefix = QFile::encodeName(QLatin1Char('.') + target.fileName() + QLatin1Char('.'));
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return;
    const int folderFd = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        // For a.ini the prefix is .a.ini. with 7 bytes, so only names of 13 bytes qualify.
        if (!name.startsWith(prefix) || name.size() != prefix.size() + 6)
            continue;
        // O_NOFOLLOW makes a link fail to open, and O_NONBLOCK keeps a FIFO of that name from
        // stalling the open.
        const int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status;
        // The kernel drops a lock when its holder dies, so getting it without waiting means no
        // running writer holds this file.
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folderFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(listing);
}

void AtomicFile::refuseUnlessRegular(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        failWriting(path, QStringLiteral("not a regular file, and it is not replaced"),
                    WriteError::Fault::NotARegularFile);
}

void AtomicFile::checkTarget(const QString& path)
{
    refuseUnlessRegular(path);
    const QFileInfo target(writtenPath(path));
    const QByteArray name = QFile::encodeName(target.fileName());
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    // pathconf gives -1 when it cannot tell, as for a folder that does not exist; NAME_MAX then
    // stands in.
    const long folderLimit = ::pathconf(folder.constData(), _PC_NAME_MAX);
    const qsizetype nameMax = folderLimit > 0 ? qsizetype(folderLimit) : qsizetype(NAME_MAX);
    // The temporary is ".<name>.XXXXXX".
    const qsizetype temporaryName = name.size() + qsizetype(std::strlen("..XXXXXX"));
    // The temporary's name is 8 bytes longer than the target's: with a limit of 255, a name of 247
    // bytes passes and one of 248 is refused. PATH_MAX counts the terminating null, hence >=.
    bool tooLong = temporaryName > nameMax || folder.size() + 1 + temporaryName >= PATH_MAX;
    for (const QByteArray& part : folder.split('/'))
        tooLong = tooLong || part.size() > nameMax;
    if (tooLong)
        failWriting(path, systemReason(ENAMETOOLONG));
}

void AtomicFile::fail(const QString& reason) const
{
    failWriting(m_path, reason);
}

void AtomicFile::write(const char* data, qint64 size)
{
    // Straight to the descriptor: a buffered write could fail only later, where the
    // failure is easy to lose.
    const int fd = m_file.handle();
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(systemReason(errno));
        }
        // The system may take fewer bytes than asked, so the loop goes on from the first byte not
        // yet taken.
        data += written;
        size -= written;
    }
}

void AtomicFile::commit()
{
    // The data reaches the disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (::fsync(m_file.handle()) != 0)
        fail(systemReason(errno));
    if (!m_file.setPermissions(m_permissions))
        fail(m_file.errorString());
    // Renamed while still open and locked, so no one takes it for a stale temporary.
    rename(m_file.fileName(), m_path);
    // The temporary's old name is no longer this object's to delete.
    m_file.setAutoRemove(false);
    Temporaries::remove(m_slot);
    // The slot may now go to another writer; -1 keeps the destructor from freeing it a second
    // time.
    m_slot = -1;
    m_file.close();
}

void AtomicFile::replace(const QString& from, const QString& target)
{
    const int fd = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    // Kept before close(), which may change errno.
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        failWriting(target, systemReason(error));
    rename(from, target);
}

void AtomicFile::rename(const QString& from, const QString& path)
{
    const QString target = writtenPath(path);
    // Checked again: something may have taken the name since the file was opened.
    refuseUnlessRegular(target);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).constData(), QFile::encodeName(target).constData(),
                            error);
    if (error)
        failWriting(path, QString::fromLocal8Bit(error.message().c_str()));
    syncFolder(QFileInfo(target).absolutePath());
}

} // namespace io

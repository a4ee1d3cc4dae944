#include "platform/io/atomicfile.h"

#include "platform/io/writeerror.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace io {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void failWriting(const QString& path, const QString& reason)
{
    throw WriteError(path, reason);
}

// The file a path writes to: a link's target, so that the link itself stays a link.
QString writtenPath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// A rename is only as durable as the folder entry that records it.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    refuseUnlessRegular(path);
    const QFileInfo target(writtenPath(path));
    if (permissions)
        m_permissions = *permissions;
    else
        m_permissions = target.exists() ? target.permissions() : kNewFilePermissions;
    m_file.setFileTemplate(
        target.dir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".XXXXXX")));
    if (!m_file.open())
        fail(m_file.errorString());
}

AtomicFile::~AtomicFile() = default;

void AtomicFile::refuseUnlessRegular(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        failWriting(path, QStringLiteral("não é um arquivo comum, e não será substituído"));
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
        data += written;
        size -= written;
    }
}

void AtomicFile::commit()
{
    if (::fsync(m_file.handle()) != 0)
        fail(systemReason(errno));
    if (!m_file.setPermissions(m_permissions))
        fail(m_file.errorString());
    m_file.close();
    rename(m_file.fileName(), m_path);
    m_file.setAutoRemove(false);
}

void AtomicFile::replace(const QString& from, const QString& target)
{
    const int fd = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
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

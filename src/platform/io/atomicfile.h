#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <optional>

namespace io {

// A file written whole or not at all. The bytes go to a temporary file beside the target,
// every write checked as it is made; commit() syncs it and renames it over the target, so
// until then an older file of that name is untouched, and destruction without commit()
// leaves nothing behind. A target that exists and is not a regular file (a directory, a
// device, a FIFO, a socket) is refused, never replaced. A library that writes a file by
// name writes it at temporaryPath(). Failures throw io::WriteError naming the target.
class AtomicFile
{
public:
    // `permissions` replace the older file's (or, for a new file, the usual 0644).
    explicit AtomicFile(const QString& path, std::optional<QFile::Permissions> permissions = std::nullopt);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Syncs the temporary file, gives it its permissions and renames it to the target.
    void commit();

    const QString& path() const { return m_path; }
    QString temporaryPath() const { return m_file.fileName(); }

    // Throws unless `path` names nothing yet or a regular file (links followed).
    static void refuseUnlessRegular(const QString& path);
    // Syncs the finished file `from` and renames it over `target` (a link's target), for
    // files built whole beside their target by other means, such as a database.
    static void replace(const QString& from, const QString& target);
    [[noreturn]] void fail(const QString& reason) const;

private:
    static void rename(const QString& from, const QString& path);

    QString m_path;
    QTemporaryFile m_file;
    QFile::Permissions m_permissions;
};

} // namespace io

#pragma once

#include <QFile>
#include <QFileInfo>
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
// The temporary is locked while it is written and known to io::Temporaries; a temporary of
// the same target left unlocked by a process that was killed is removed by the next one.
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
    // refuseUnlessRegular, and refuses a name too long for its folder with its temporary
    // beside it: the check a program makes before the work whose result the file holds.
    static void checkTarget(const QString& path);
    // Syncs the finished file `from` and renames it over `target` (a link's target), for
    // files built whole beside their target by other means, such as a database.
    static void replace(const QString& from, const QString& target);
    [[noreturn]] void fail(const QString& reason) const;

private:
    static void rename(const QString& from, const QString& path);
    static void removeStaleTemporaries(const QFileInfo& target);

    QString m_path;
    QTemporaryFile m_file;
    QFile::Permissions m_permissions;
    int m_slot = -1;
};

} // namespace io

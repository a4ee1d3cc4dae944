#include "snapshot.h"

#include "platform/io/atomicfile.h"

#include <QBuffer>

#include <stdexcept>

void saveSnapshot(const QImage& picture, const QString& path)
{
    // Encoded in memory first: the image writer reports a failed device write as nothing
    // more than "false", where the file's own writes give the system's reason.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        throw std::runtime_error("cannot encode the picture of the window as PNG");
    io::AtomicFile file(path);
    file.write(png);
    file.commit();
}

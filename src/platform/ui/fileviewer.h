#pragma once

#include <QString>

namespace ui {

// Opens a file in the viewer the desktop associates with its type.
class FileViewer
{
public:
    virtual ~FileViewer() = default;
    // False when no viewer could be started.
    virtual bool open(const QString& path) = 0;

    static FileViewer& current();
    // Installs viewer (not owned; null restores the desktop's one); returns the previous one.
    static FileViewer* replace(FileViewer* viewer);
};

// Opens path through FileViewer::current().
bool openInViewer(const QString& path);

} // namespace ui

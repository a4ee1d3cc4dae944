/*
 * Hands a local file to the application the desktop associates with it, or to the viewer installed
 * through replace().
 */
#include "platform/ui/fileviewer.h"

#include "platform/ui/seam.h"

#include <QDesktopServices>
#include <QUrl>

namespace ui {
namespace {

class DesktopFileViewer final : public FileViewer
{
public:
    // fromLocalFile keeps # and % as part of the file name; parsed as URL text they would start a
    // fragment or an escape.
    bool open(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

detail::Seam<FileViewer>& seam()
{
    static DesktopFileViewer standard;
    static detail::Seam<FileViewer> instance(standard);
    return instance;
}

} // namespace

FileViewer& FileViewer::current()
{
    return seam().current();
}
FileViewer* FileViewer::replace(FileViewer* viewer)
{
    return seam().replace(viewer);
}

bool openInViewer(const QString& path)
{
    return FileViewer::current().open(path);
}

} // namespace ui

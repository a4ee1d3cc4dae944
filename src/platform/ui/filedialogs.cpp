/*
 * Asks for a save path with a modal QFileDialog, or with the implementation installed through
 * replace(); the free function goes to whichever is current.
 */
#include "platform/ui/filedialogs.h"

#include "platform/ui/seam.h"

#include <QFileDialog>

namespace ui {
namespace {

class QtFileDialogs final : public FileDialogs
{
public:
    QString saveFileName(const SaveFileRequest& request) override
    {
        QFileDialog dialog(request.parent, request.title, request.fileName, request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.defaultSuffix);
        // Qt's option is the negative one, so the flag is inverted: the default false sets
        // DontConfirmOverwrite and an existing file is taken without a question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        // value(0) gives an empty string for an empty list, which callers then read as a cancel.
        return dialog.selectedFiles().value(0);
    }
};

detail::Seam<FileDialogs>& seam()
{
    static QtFileDialogs standard;
    static detail::Seam<FileDialogs> instance(standard);
    return instance;
}

} // namespace

FileDialogs& FileDialogs::current()
{
    return seam().current();
}
FileDialogs* FileDialogs::replace(FileDialogs* dialogs)
{
    return seam().replace(dialogs);
}

QString saveFileName(const SaveFileRequest& request)
{
    return FileDialogs::current().saveFileName(request);
}

} // namespace ui

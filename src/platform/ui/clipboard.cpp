/*
 * Gives access to the clipboard's text through a replaceable Clipboard, with Qt's application
 * clipboard as the standard one; setClipboardText() asks for the current one at each call, so
 * callers need not hold a reference across a replacement.
 */
#include "platform/ui/clipboard.h"

#include "platform/ui/seam.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui {
namespace {

class SystemClipboard final : public Clipboard
{
public:
    void setText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
    QString text() const override { return QGuiApplication::clipboard()->text(); }
};

detail::Seam<Clipboard>& seam()
{
    static SystemClipboard standard;
    static detail::Seam<Clipboard> instance(standard);
    return instance;
}

} // namespace

Clipboard& Clipboard::current()
{
    return seam().current();
}
Clipboard* Clipboard::replace(Clipboard* clipboard)
{
    return seam().replace(clipboard);
}

void setClipboardText(const QString& text)
{
    Clipboard::current().setText(text);
}

} // namespace ui

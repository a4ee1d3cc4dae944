#include "framework/keypreview.h"

#include "platform/ui/guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

namespace framework {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window)
    , m_window(window)
    , m_handler(std::move(handler))
{
    // Key events go to the focus widget first, so watching that one widget sees each key
    // exactly once and before anyone inside the window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old)
            old->removeEventFilter(this);
        watch(now);
    });
    watch(QApplication::focusWidget());
}

void KeyPreview::watch(QWidget* widget)
{
    if (widget && widget->window() == m_window)
        widget->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool accepted = key->isAccepted();
    key->ignore();
    ui::runGuarded(m_window, [&] { m_handler(static_cast<QWidget*>(watched), key); });
    if (key->isAccepted())
        return true;
    key->setAccepted(accepted);
    return false;
}

} // namespace framework

#pragma once

#include "platform/ui/guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStringList>
#include <QtTest/QTest>
#include <functional>
#include <ostream>
#include <utility>

// Lets failing checks print texts readably.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace framework::testing {

// Shows window and makes it the active one, as a user's click would.
inline bool showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// A field whose exit handling is a guarded handler, as the module's filter fields have.
class ExitField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

    std::function<void()> onExit;
    int exits = 0;

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        if (event->reason() == Qt::ActiveWindowFocusReason)
            return;
        ++exits;
        if (onExit)
            ui::runGuarded(this, onExit);
    }
};

} // namespace framework::testing

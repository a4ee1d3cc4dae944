#include "framework/querywait.h"

#include "platform/db/dataset.h"
#include "platform/ui/busycursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

#include <exception>

namespace framework {
namespace {

// Often enough for a count that looks alive and an end seen at once, seldom enough to cost
// the fetch nothing.
constexpr int kLookEveryMs = 40;

bool isUserInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

QueryWait::QueryWait(QWidget* window, QLabel* status, QWidget* exitButton)
    : m_window(window)
    , m_status(status)
    , m_exitButton(exitButton)
{}

QueryWait::~QueryWait() = default;

void QueryWait::wait(const db::DataSet& dataSet)
{
    if (!dataSet.isFetching())
        return;
    ui::BusyCursor busy;
    qApp->installEventFilter(this);
    const auto restore = qScopeGuard([this] {
        qApp->removeEventFilter(this);
        m_status->clear();
    });
    std::exception_ptr failure;
    QEventLoop loop;
    QTimer look;
    look.setInterval(kLookEveryMs);
    // Nothing thrown may cross the event loop: the failure is kept and thrown once it has
    // returned.
    connect(&look, &QTimer::timeout, &loop, [&] {
        try {
            if (dataSet.isFetching()) {
                showCount(dataSet.readyRows());
                return;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        loop.quit();
    });
    showCount(dataSet.readyRows());
    look.start();
    loop.exec();
    look.stop();
    if (m_closeAfter)
        m_window->close();
    if (failure)
        std::rethrow_exception(failure);
}

bool QueryWait::inWindow(QObject* object) const
{
    const auto* widget = qobject_cast<QWidget*>(object);
    return widget != nullptr && widget->window() == m_window;
}

bool QueryWait::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == m_window && !m_closeAfter) {
        // The window closes once the query has stopped, not while its rows still arrive.
        event->ignore();
        m_closeAfter = true;
        m_cancel.cancel();
        return true;
    }
    if (!isUserInput(event) || !inWindow(watched))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            m_cancel.cancel();
            return true;
        }
    }
    return watched != m_exitButton;
}

void QueryWait::showCount(int rows)
{
    // The module speaks Portuguese: "12.345", whatever the machine's locale.
    m_status->setText(QStringLiteral("%1 registros lidos")
                          .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(rows)));
}

} // namespace framework

#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace framework {

// Lets a window see every key press before the focused control inside it does. The handler
// gets the focused control and the key; accepting the key swallows it, leaving it ignored
// passes it on to the control. The handler runs inside the guard, with the window as sender.
class KeyPreview : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(QWidget* focused, QKeyEvent* key)>;

    // window: the window whose controls are watched, also this object's owner.
    KeyPreview(QWidget* window, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* widget);

    QWidget* m_window;
    Handler m_handler;
};

} // namespace framework

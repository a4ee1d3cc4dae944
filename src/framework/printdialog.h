#pragma once

#include <QObject>

class QWidget;

namespace framework {

// A window's print set-up dialog: lets the user choose the current printer and its settings.
class PrintDialog : public QObject {
    Q_OBJECT

public:
    // window: the dialog's parent, also this component's owner.
    PrintDialog(const QString& name, QWidget* window);

    bool pageRange() const { return m_pageRange; }
    void setPageRange(bool on) { m_pageRange = on; }

    // Runs the dialog on CurrentPrinter::printer(); false when the user cancelled.
    bool execute();

private:
    QWidget* m_window;
    bool m_pageRange = false;
};

}  // namespace framework

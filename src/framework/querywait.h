#pragma once

#include "platform/exec/canceltoken.h"

#include <QObject>

class QLabel;
class QWidget;

namespace db {
class DataSet;
}

namespace framework {

// Waits on the GUI thread for a data set whose rows arrive in the background: the window goes
// on repainting under the busy cursor, a status label shows the rows read so far, and Esc in
// the window, closing it or its exit button stops the query. Other keys and clicks in the
// window are held back meanwhile: the connection serves no other statement until the rows are
// in. A window closed meanwhile closes once the query has stopped.
class QueryWait : public QObject
{
    Q_OBJECT

public:
    QueryWait(QWidget* window, QLabel* status, QWidget* exitButton);
    ~QueryWait() override;

    // The token to open the query with; Esc and closing the window cancel it.
    const exec::CancelToken& token() const { return m_cancel; }
    // Returns once every row has arrived; throws what the fetch threw, exec::Cancelled when
    // it was stopped. The status label is emptied again.
    void wait(const db::DataSet& dataSet);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inWindow(QObject* object) const;
    void showCount(int rows);

    QWidget* m_window;
    QLabel* m_status;
    QWidget* m_exitButton;
    exec::CancelToken m_cancel;
    bool m_closeAfter = false;
};

} // namespace framework

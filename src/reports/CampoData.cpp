/*
 * Gives a date editor an empty state by showing its minimum date as blank text, and changes what
 * Tab, Delete and Backspace do in it.
 */
#include "reports/CampoData.h"

#include <QKeyEvent>
#include <QLineEdit>

CampoData::CampoData(QWidget* parent)
    : QDateEdit(parent)
{
    setDisplayFormat(kMascara);
    setCalendarPopup(true);
    setMinimumDate(kSemData);
    setSpecialValueText(QStringLiteral("  /  /    "));
}

bool CampoData::focusNextPrevChild(bool next)
{
    // QDateEdit's own version would step to the next section before leaving.
    return QWidget::focusNextPrevChild(next);
}

void CampoData::keyPressEvent(QKeyEvent* event)
{
    const bool apaga = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (apaga && lineEdit()->selectedText() == lineEdit()->text()) {
        setDate(minimumDate());
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

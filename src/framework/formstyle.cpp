/*
 * Sets a window's font and text colours, which child widgets inherit unless they set their own.
 */
#include "framework/formstyle.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace framework {

void applyFormStyle(QWidget* window)
{
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    // Steers the substitute font where MS Sans Serif is not installed.
    font.setStyleHint(QFont::SansSerif);
    window->setFont(font);
    QPalette palette = window->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    window->setPalette(palette);
}

} // namespace framework

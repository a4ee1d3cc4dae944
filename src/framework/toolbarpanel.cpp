/*
 * Builds a fixed-height white band from three child widgets that resizeEvent() places by hand,
 * while the controls inside the tool bar are arranged by a horizontal layout. The add functions
 * create a control as a child of the tool bar and hand it to append(), so controls stand from left
 * to right in the order of the calls.
 */
#include "framework/toolbarpanel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QToolButton>

namespace framework {
namespace {

// The three heights add up to 5 + 30 + 3 = 38, one more than panelHeight; changing one of them
// moves the overlap worked out in resizeEvent().
constexpr int kStripHeight = 5;
constexpr int kToolBarHeight = 30;
constexpr int kBevelHeight = 3;
constexpr int kButtonWidth = 65;
constexpr int kButtonHeight = 26;

void paintWhite(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    // A plain child QWidget does not fill its background from the palette by default, so the white
    // would not show without this.
    widget->setAutoFillBackground(true);
}

} // namespace

ToolBarPanel::ToolBarPanel(QWidget* parent)
    : QWidget(parent)
    , m_topStrip(new QWidget(this))
    , m_toolBar(new QWidget(this))
    , m_buttons(new QHBoxLayout(m_toolBar))
    , m_bevel(new QFrame(this))
{
    setObjectName(QStringLiteral("Panel_ToolBar"));
    m_topStrip->setObjectName(QStringLiteral("Panel_TopToolBar"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    // The cast gives the list one element type; with a ToolBarPanel* among QWidget* its type could
    // not be deduced.
    for (QWidget* widget : {static_cast<QWidget*>(this), m_topStrip, m_toolBar})
        paintWhite(widget);
    setFixedHeight(panelHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // Centres the buttons vertically: (30 - 26) / 2 leaves 2 pixels above them.
    m_buttons->setContentsMargins(0, (kToolBarHeight - kButtonHeight) / 2, 0, 0);
    m_buttons->setSpacing(0);
    m_buttons->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // This stretch stays the last layout item and pushes the controls to the left; append() counts
    // on it.
    m_buttons->addStretch();

    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);
    m_bevel->setLineWidth(1);
}

void ToolBarPanel::resizeEvent(QResizeEvent* event)
{
    // The bevel overlaps the tool bar's last pixel row, as the panel is 37 pixels high.
    const int width = event->size().width();
    m_topStrip->setGeometry(0, 0, width, kStripHeight);
    m_toolBar->setGeometry(0, kStripHeight, width, kToolBarHeight);
    m_bevel->setGeometry(0, panelHeight - kBevelHeight, width, kBevelHeight);
    // The tool bar covers rows 5 to 34 and the bevel starts at 37 - 3 = 34, so the bevel must be
    // on top for its first row to show.
    m_bevel->raise();
    QWidget::resizeEvent(event);
}

void ToolBarPanel::append(QWidget* widget)
{
    // Index count() - 1 is the stretch's own position: the first widget goes in at 0, the second
    // at 1, each just before the stretch.
    m_buttons->insertWidget(m_buttons->count() - 1, widget);
}

QToolButton* ToolBarPanel::addButton(const QString& name, const QString& caption, const QString& hint)
{
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    append(button);
    return button;
}

QFrame* ToolBarPanel::addDivider(const QString& name, int width)
{
    auto* divider = new QFrame(m_toolBar);
    divider->setObjectName(name);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedSize(width, kButtonHeight);
    append(divider);
    return divider;
}

QWidget* ToolBarPanel::addSpacer(const QString& name, int width, int height)
{
    auto* spacer = new QWidget(m_toolBar);
    spacer->setObjectName(name);
    paintWhite(spacer);
    spacer->setFixedSize(width, height);
    append(spacer);
    return spacer;
}

} // namespace framework

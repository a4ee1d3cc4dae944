#pragma once

#include <QWidget>

class QFrame;
class QHBoxLayout;
class QToolButton;

namespace framework {

// The white band across the top of the module's windows: a 5-pixel strip, the tool bar and a
// bevel line along the bottom. Its parts carry the names the windows refer to.
class ToolBarPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelHeight = 37;

    explicit ToolBarPanel(QWidget* parent);

    QWidget* topStrip() const { return m_topStrip; }
    QWidget* toolBar() const { return m_toolBar; }
    QFrame* bevel() const { return m_bevel; }

    // Appends a flat 65 x 26 button with a bold navy caption under its glyph; the character
    // after '&' in caption makes Alt with it click the button. Buttons never take the focus,
    // so a click leaves the focused field in place.
    QToolButton* addButton(const QString& name, const QString& caption, const QString& hint);
    // Appends a divider line with some room around it.
    QFrame* addDivider(const QString& name, int width);
    // Appends an empty white spacer.
    QWidget* addSpacer(const QString& name, int width, int height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void append(QWidget* widget);

    QWidget* m_topStrip;
    QWidget* m_toolBar;
    QHBoxLayout* m_buttons;
    QFrame* m_bevel;
};

} // namespace framework

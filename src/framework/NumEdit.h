#pragma once

#include "framework/NumEditRules.h"

#include <QLineEdit>

#include <functional>

// The numeric edit box of every numeric field: lets through only what can form a number,
// shows its raw fixed-format text while focused and draws the formatted value otherwise,
// and can check the value against a range when the focus leaves it.
//
// Alignment is QLineEdit's own (default right). Handlers connected to Enter and Exit, and
// the OnOutOfRange handler, run inside Qt's focus events: they must not throw.
// Window-wide key rules (the Enter rule, F3, the preview's keys) see a key before the box
// does when they are installed as event filters.
class TNumEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TNumEdit(QWidget* parent = nullptr);

    // Read from the text every time; writing replaces the text by the fixed format.
    long double Value() const;
    void SetValue(long double value);

    quint8 Decimals() const { return m_decimals; }
    void SetDecimals(quint8 decimals);

    bool ShowSeparator() const { return m_showSeparator; }
    void SetShowSeparator(bool show);

    // Both bounds 0 means no range check.
    long double MinValue() const { return m_minValue; }
    void SetMinValue(long double value) { m_minValue = value; }
    long double MaxValue() const { return m_maxValue; }
    void SetMaxValue(long double value) { m_maxValue = value; }

    // Runs instead of ui::beep when the value leaving the box is out of range.
    void SetOnOutOfRange(std::function<void(TNumEdit*)> handler) { m_onOutOfRange = std::move(handler); }

    // What the box draws while it does not have the focus.
    QString DisplayText() const;
    // The box's width at which value, as the box draws it, is drawn and can be typed whole.
    int WidthToFit(long double value) const;

signals:
    // The focus came in; the text is already the fixed format and is selected right after.
    void Enter(TNumEdit* sender);
    // The focus left with a value in range.
    void Exit(TNumEdit* sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TNumEditRules Rules() const;
    QRect TextArea() const;
    bool Fits(const QString& text) const;
    QString DrawnText(long double value) const;
    void SelectAllIfFocused();

    quint8 m_decimals = 2;
    bool m_showSeparator = true;
    long double m_minValue = 0;
    long double m_maxValue = 0;
    std::function<void(TNumEdit*)> m_onOutOfRange;
    // Set from the focus coming in until it leaves with the value accepted; a window losing
    // activation or a popup opening do not count as leaving.
    bool m_entered = false;
    bool m_selectOnPress = false;
};

/*
 * Runs a numeric line edit whose text is the only store of its number: the value is parsed from
 * the text at each reading and written back in fixed format. A key press passes through
 * CharacterOf and TNumEditRules::FilterKey, and a character that survives is typed into QLineEdit.
 * m_entered ties focus-in, focus-out and hiding together, so that a popup or a range refusal does
 * not count as a new visit. Without the focus the box is painted by hand, in the same text area
 * against which typed characters are measured.
 */
#include "framework/NumEdit.h"

#include "platform/ui/beeper.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <optional>

namespace {

// QLineEdit keeps these many pixels between its contents rectangle and the text.
constexpr int kTextMargin = 2;
constexpr int kVerticalMargin = 1;

// The character a key types, with Ctrl+letter as its control code, as the key filter
// sees it; none for keys that only move, delete or close.
std::optional<QChar> CharacterOf(const QKeyEvent* event, Qt::KeyboardModifiers modifiers)
{
    const int key = event->key();
    if (modifiers == Qt::ControlModifier) {
        // Letters map to 1 to 26, so Ctrl+C gives 3 and Ctrl+V 22. FilterKey refuses the codes it
        // does not list, so Ctrl+A (1) ends in a beep.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QChar(key - Qt::Key_A + 1);
        return std::nullopt;
    }
    if (modifiers != Qt::NoModifier)
        return std::nullopt;
    switch (key) {
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return std::nullopt;
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).isPrint())
        return text.at(0);
    return std::nullopt;
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Composed and dropped text would bypass the key filter.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
}

long double TNumEdit::Value() const
{
    return Rules().TextToValue(text());
}

// Throws std::invalid_argument for NaN or infinity, from Format, before the text is touched. The
// range is not checked here, only when the focus leaves.
void TNumEdit::SetValue(long double value)
{
    setText(Rules().FixedText(value, m_decimals));
    SelectAllIfFocused();
    update();
}

void TNumEdit::SetDecimals(quint8 decimals)
{
    // Read before the change, since the text is the only copy. Fewer decimals round for good:
    // 12,50 at 0 decimals becomes 13, and back at 2 it is 13,00.
    const long double value = Value();
    m_decimals = decimals;
    setText(Rules().FixedText(value, m_decimals));
    SelectAllIfFocused();
    update();
}

void TNumEdit::SetShowSeparator(bool show)
{
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

QString TNumEdit::DisplayText() const
{
    return DrawnText(Rules().TextToValue(text()));
}

QString TNumEdit::DrawnText(long double value) const
{
    const TNumEditRules rules = Rules();
    return m_showSeparator ? rules.NumberText(value, m_decimals) : rules.FixedText(value, m_decimals);
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers()
                                            & ~(Qt::ShiftModifier | Qt::KeypadModifier
                                                | Qt::GroupSwitchModifier);
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier)) {
        event->ignore(); // accelerators belong to the window; they never type
        return;
    }
    const std::optional<QChar> key = CharacterOf(event, modifiers);
    if (!key) {
        QLineEdit::keyPressEvent(event);
        return;
    }

    // selectionStart() is -1 without a selection, hence the caret instead. The filter edits a
    // copy, so a beep below leaves the box as it was.
    const TNumEditRules::TState before{text(), hasSelectedText() ? selectionStart() : cursorPosition(),
                                       selectionLength()};
    TNumEditRules::TState state = before;
    const TNumEditRules::TKeyResult result = Rules().FilterKey(state, *key, m_decimals);
    event->accept();
    if (result.Beep) {
        ui::beep();
        return;
    }
    const bool typesCharacter = result.Key.isPrint();
    if (typesCharacter) {
        // The box does not scroll: a character that would not fit is refused.
        QString typed = state.Text;
        typed.replace(state.SelStart, state.SelLength, result.Key);
        if (!Fits(typed)) {
            ui::beep();
            return;
        }
    }
    // setText moves the caret to the end and clears the undo history, so it runs only on a real
    // change and the caret is set again after it.
    if (state.Text != before.Text)
        setText(state.Text);
    if (state.Text != before.Text || state.SelStart != before.SelStart
        || state.SelLength != before.SelLength) {
        if (state.SelLength > 0)
            setSelection(state.SelStart, state.SelLength);
        else
            setCursorPosition(state.SelStart);
    }

    if (result.Key.isNull())
        return;
    if (!typesCharacter) {
        QLineEdit::keyPressEvent(event); // Backspace and the clipboard keys
        return;
    }
    // The original event may carry another character than the filter chose, such as a point where
    // the locale has a comma, so a new event types result.Key.
    const auto code = result.Key.unicode() < 0x100 ? Qt::Key(result.Key.unicode()) : Qt::Key_unknown;
    QKeyEvent typed(QEvent::KeyPress, code, Qt::NoModifier, QString(result.Key));
    QLineEdit::keyPressEvent(&typed);
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    // Coming back from a popup or another window finds m_entered still set: no reformatting, no
    // Enter signal and no new selection here.
    const bool entering = !m_entered;
    if (entering) {
        m_entered = true;
        setText(Rules().FixedText(Value(), m_decimals));
    }
    QLineEdit::focusInEvent(event);
    if (entering) {
        emit Enter(this);
        selectAll();
        // The press that gave the focus arrives after this event and would drop the selection;
        // mousePressEvent uses the flag to select again.
        m_selectOnPress = event->reason() == Qt::MouseFocusReason;
    }
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    m_selectOnPress = false;
    const Qt::FocusReason reason = event->reason();
    if (!m_entered || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (TNumEditRules::IsInRange(Value(), m_minValue, m_maxValue)) {
        m_entered = false;
        update();
        emit Exit(this);
        return;
    }
    if (m_onOutOfRange)
        m_onOutOfRange(this);
    else
        ui::beep();
    // m_entered stays set, so taking the focus back emits neither Exit nor a second Enter.
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void TNumEdit::hideEvent(QHideEvent* event)
{
    // A window closed or hidden with the box focused: the next showing enters afresh.
    m_entered = false;
    QLineEdit::hideEvent(event);
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    const bool focusedByThisPress = m_selectOnPress;
    m_selectOnPress = false;
    QLineEdit::mousePressEvent(event);
    if (focusedByThisPress && event->button() == Qt::LeftButton)
        selectAll();
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    // The text stands where the edit itself would put it, so focusing moves nothing but
    // the digits that formatting adds.
    const QRect area = TextArea();
    const QFontMetrics metrics = fontMetrics();
    const QString text = DisplayText();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    int top = area.top() + (area.height() - metrics.height() + 1) / 2;
    if (align & Qt::AlignTop)
        top = area.top() + kVerticalMargin;
    else if (align & Qt::AlignBottom)
        top = area.bottom() + 1 - metrics.height() - kVerticalMargin;
    const int lineWidth = area.width() - 2 * kTextMargin;
    const int used = metrics.horizontalAdvance(text) + 1; // the caret's column counts
    int left = area.left() + kTextMargin;
    if (align & Qt::AlignRight)
        left += lineWidth - used - 1;
    else if (align & Qt::AlignHCenter)
        left += (lineWidth - used) / 2;

    painter.setClipRect(area);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(QPoint(left, top + metrics.ascent()), text);
}

// Built anew at each call, so it follows the default locale. That locale's decimal separator must
// stay the same while the box holds text: 12,50 read with a point as separator gives 1250.
TNumEditRules TNumEdit::Rules() const
{
    return TNumEditRules(QLocale());
}

QRect TNumEdit::TextArea() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
}

bool TNumEdit::Fits(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text) + 1 <= TextArea().width() - 2 * kTextMargin;
}

// Adds what the frame and margins take now to the drawn text. With width 100, area 94 and text 50
// the result is 6 + 4 + 50 + 1 = 61, which leaves Fits exactly the 51 it needs.
int TNumEdit::WidthToFit(long double value) const
{
    return width() - TextArea().width() + 2 * kTextMargin + fontMetrics().horizontalAdvance(DrawnText(value))
           + 1;
}

void TNumEdit::SelectAllIfFocused()
{
    if (hasFocus())
        selectAll();
}

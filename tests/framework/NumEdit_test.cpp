/*
 * Drives a numeric edit box with simulated keys, clicks and focus changes, then reads back its
 * text, selection, value, signals and beeps. The fixture puts the box and a plain field in one
 * active window, because entering the box tidies its text and leaving it runs the range check.
 * Expected strings use a decimal comma and a full stop for thousands, which depends on main
 * setting the Brazilian locale before the fixtures build their widgets.
 */
#include "framework/NumEdit.h"
#include "platform/ui/testing/recordingbeeper.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// Must stay outside the unnamed namespace: GoogleTest finds it by argument-dependent lookup, which
// for QString searches the global namespace.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A window with the box and a plain field to move the focus to.
class NumEditTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_window.resize(300, 120);
        // The window owns both children and deletes them, so the raw pointers need no clean-up.
        m_edit = new TNumEdit(&m_window);
        m_edit->setGeometry(10, 10, 160, 26);
        m_other = new QLineEdit(&m_window);
        m_other->setGeometry(10, 60, 160, 26);
        m_window.show();
        m_window.activateWindow();
        // Widgets get the focus only in an active window, so every later hasFocus() check depends
        // on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        // Starts with the focus elsewhere, so that the first Focus() is a true entry into the box.
        m_other->setFocus();
    }

    void Focus()
    {
        // With the Tab reason a line edit selects its whole text, so the next typed key replaces
        // it.
        m_edit->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(m_edit->hasFocus());
    }

    // Puts the text in the focused box with the caret at the given place.
    void Prepare(const QString& text, int caret)
    {
        // Focus comes first because entering rewrites the text: a "12" set earlier would become
        // "12,00".
        Focus();
        m_edit->setText(text);
        m_edit->setCursorPosition(caret);
    }

    QWidget m_window;
    TNumEdit* m_edit = nullptr;
    QLineEdit* m_other = nullptr;
    ui::RecordingBeeper m_beeper;
};

TEST_F(NumEditTest, TypedDigitsKeepAtMostTheDecimals)
{
    Focus();
    EXPECT_EQ(m_edit->selectedText(), QStringLiteral("0,00"));
    QTest::keyClicks(m_edit, QStringLiteral("12,34"));
    EXPECT_EQ(m_edit->text(), QStringLiteral("12,34"));
    EXPECT_EQ(m_beeper.count(), 0);
    // A third decimal at the end of "12,34" has no place to go, so it is refused with one beep.
    QTest::keyClick(m_edit, Qt::Key_5);
    EXPECT_EQ(m_edit->text(), QStringLiteral("12,34"));
    EXPECT_EQ(m_beeper.count(), 1);
    EXPECT_EQ(m_edit->Value(), 12.34L);
}

TEST_F(NumEditTest, CaretInAFullDecimalPart)
{
    // Caret 3 lies between the 2 and the 3. The typed 9 overwrites the 3, since inserting it would
    // make three decimals; Backspace then removes the 2 from a fresh "1,23".
    Prepare(QStringLiteral("1,23"), 3);
    QTest::keyClick(m_edit, Qt::Key_9);
    EXPECT_EQ(m_edit->text(), QStringLiteral("1,29"));
    EXPECT_EQ(m_edit->cursorPosition(), 4);

    Prepare(QStringLiteral("1,23"), 3);
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    EXPECT_EQ(m_edit->text(), QStringLiteral("1,3"));
    EXPECT_EQ(m_beeper.count(), 0);
}

TEST_F(NumEditTest, FullStopMinusAndSeparatorThroughRealKeys)
{
    Prepare(QStringLiteral("12"), 2);
    QTest::keyClick(m_edit, Qt::Key_Period);
    EXPECT_EQ(m_edit->text(), QStringLiteral("12,"));
    // The minus goes to the front wherever the caret is, and the caret moves from 3 to 4 to stay
    // behind the same character.
    QTest::keyClick(m_edit, Qt::Key_Minus);
    EXPECT_EQ(m_edit->text(), QStringLiteral("-12,"));
    EXPECT_EQ(m_edit->cursorPosition(), 4);
    QTest::keyClicks(m_edit, QStringLiteral("5"));
    // With the caret before the digits, the comma only jumps over the existing separator. The 7
    // therefore lands in front of the 5 and "-12,5" becomes "-12,75".
    m_edit->setCursorPosition(1);
    QTest::keyClick(m_edit, Qt::Key_Comma); // moves behind the separator
    QTest::keyClick(m_edit, Qt::Key_7);
    EXPECT_EQ(m_edit->text(), QStringLiteral("-12,75"));
    QTest::keyClick(m_edit, Qt::Key_Minus);
    EXPECT_EQ(m_edit->text(), QStringLiteral("12,75"));
    EXPECT_EQ(m_beeper.count(), 0);

    m_other->setFocus();
    // Rounds 12,75 to 13. With no decimals allowed, the comma typed next is refused.
    m_edit->SetDecimals(0);
    Focus();
    QTest::keyClick(m_edit, Qt::Key_End);
    QTest::keyClick(m_edit, Qt::Key_Comma);
    EXPECT_EQ(m_edit->text(), QStringLiteral("13"));
    EXPECT_EQ(m_beeper.count(), 1);
}

TEST_F(NumEditTest, MinusOnAWhollySelectedTextReplacesIt)
{
    m_edit->SetValue(5);
    Focus();
    // Entry selected "5,00", so the minus replaces it instead of changing its sign. A lone minus
    // reads as 0.
    QTest::keyClick(m_edit, Qt::Key_Minus);
    EXPECT_EQ(m_edit->text(), QStringLiteral("-"));
    EXPECT_EQ(m_edit->Value(), 0);
}

TEST_F(NumEditTest, RefusedKeysBeepAndTypeNothing)
{
    Prepare(QStringLiteral("12"), 2);
    QTest::keyClick(m_edit, Qt::Key_A);
    QTest::keyClick(m_edit, Qt::Key_Return);
    QTest::keyClick(m_edit, Qt::Key_Space);
    QTest::keyClick(m_edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_edit->text(), QStringLiteral("12"));
    EXPECT_EQ(m_beeper.count(), 4);

    QTest::keyClick(m_edit, Qt::Key_5, Qt::AltModifier); // an accelerator, not text
    EXPECT_EQ(m_edit->text(), QStringLiteral("12"));
    EXPECT_EQ(m_beeper.count(), 4);
}

TEST_F(NumEditTest, MovingDeletingAndTheClipboardStillWork)
{
    Prepare(QStringLiteral("12,34"), 5);
    // Two steps left from 5 select "34", so the cut leaves the separator behind.
    QTest::keyClick(m_edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(m_edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(m_edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(m_edit->text(), QStringLiteral("12,"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("34"));
    QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_edit->text(), QStringLiteral("12,34"));
    QTest::keyClick(m_edit, Qt::Key_Home);
    QTest::keyClick(m_edit, Qt::Key_Delete);
    EXPECT_EQ(m_edit->text(), QStringLiteral("2,34"));
    EXPECT_EQ(m_beeper.count(), 0);
}

TEST_F(NumEditTest, UnfocusedBoxShowsTheFormattedValueFocusedTheRawText)
{
    m_edit->SetValue(1234.5L);
    // text() has no thousands separator even without the focus; the grouped form comes from
    // DisplayText().
    EXPECT_EQ(m_edit->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(m_edit->DisplayText(), QStringLiteral("1.234,50"));
    m_edit->SetShowSeparator(false);
    EXPECT_EQ(m_edit->DisplayText(), QStringLiteral("1234,50"));
    m_edit->SetShowSeparator(true);

    m_edit->setText(QStringLiteral("1234,5"));
    Focus();
    EXPECT_EQ(m_edit->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(m_edit->selectedText(), QStringLiteral("1234,50"));
}

TEST_F(NumEditTest, UnfocusedDrawingLooksLikeAnEditHoldingTheFormattedText)
{
    QLineEdit plain(&m_window);
    // Same size as the box, so the images can be compared pixel by pixel. Overlapping the other
    // field does no harm, as grab() renders one widget alone.
    plain.setGeometry(m_edit->geometry().translated(0, 60));
    plain.show();
    m_edit->SetValue(1234.5L);
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter}) {
        m_edit->setAlignment(alignment | Qt::AlignVCenter);
        plain.setAlignment(alignment | Qt::AlignVCenter);
        plain.setText(QStringLiteral("1.234,50"));
        EXPECT_EQ(m_edit->grab().toImage(), plain.grab().toImage()) << int(alignment);
    }
    m_edit->setEnabled(false);
    plain.setEnabled(false);
    EXPECT_EQ(m_edit->grab().toImage(), plain.grab().toImage());
}

TEST_F(NumEditTest, WritingValueAndDecimalsRewritesTheText)
{
    m_edit->SetValue(1.236L);
    EXPECT_EQ(m_edit->text(), QStringLiteral("1,24"));
    // 1.25 is exact in binary, so this is a true tie, and it goes up to 1,3.
    m_edit->setText(QStringLiteral("1,25"));
    m_edit->SetDecimals(1);
    EXPECT_EQ(m_edit->text(), QStringLiteral("1,3"));
    Focus();
    m_edit->SetValue(7);
    EXPECT_EQ(m_edit->selectedText(), QStringLiteral("7,0"));
}

TEST_F(NumEditTest, OutOfRangeKeepsTheFocus)
{
    QSignalSpy exits(m_edit, &TNumEdit::Exit);
    m_edit->SetMinValue(1);
    m_edit->SetMaxValue(10);
    Prepare(QStringLiteral("11"), 2);
    // 11 is above the maximum of 10: the focus stays, the text is selected for retyping and Exit
    // is not emitted.
    QTest::keyClick(m_edit, Qt::Key_Tab);
    EXPECT_TRUE(m_edit->hasFocus());
    EXPECT_EQ(m_edit->selectedText(), QStringLiteral("11"));
    EXPECT_EQ(m_beeper.count(), 1);
    EXPECT_EQ(exits.count(), 0);

    TNumEdit* sender = nullptr;
    // With a handler set, the handler is called in place of the beep, so the count stays at 1.
    m_edit->SetOnOutOfRange([&sender](TNumEdit* edit) { sender = edit; });
    m_other->setFocus();
    EXPECT_TRUE(m_edit->hasFocus());
    EXPECT_EQ(sender, m_edit);
    EXPECT_EQ(m_beeper.count(), 1);

    // The bounds are inclusive, so 10 may leave.
    m_edit->setText(QStringLiteral("10"));
    QTest::keyClick(m_edit, Qt::Key_Tab);
    EXPECT_TRUE(m_other->hasFocus());
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(NumEditTest, WithoutBoundsAnyValueLeaves)
{
    QSignalSpy exits(m_edit, &TNumEdit::Exit);
    // Bounds that were never set do not limit the value, not even a negative one.
    Prepare(QStringLiteral("-99999"), 6);
    m_other->setFocus();
    EXPECT_TRUE(m_other->hasFocus());
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(m_beeper.count(), 0);
}

TEST_F(NumEditTest, EnterFiresWithTheFixedTextOncePerFocus)
{
    QStringList seen;
    // Reads the text at the moment of the signal, which shows that "5" became "5,00" before Enter
    // was emitted.
    QObject::connect(m_edit, &TNumEdit::Enter, [&seen](TNumEdit* edit) { seen << edit->text(); });
    m_edit->setText(QStringLiteral("5"));
    Focus();
    QWidget popup;
    popup.show(); // another window takes the activation and gives it back
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
    popup.close();
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    EXPECT_EQ(seen, QStringList{QStringLiteral("5,00")});
}

TEST_F(NumEditTest, ShowingTheWindowAgainEntersAgain)
{
    QSignalSpy enters(m_edit, &TNumEdit::Enter);
    Focus();
    // Hiding the window ends the visit to the box, unlike a mere change of active window, so a
    // second Enter is due.
    m_window.hide();
    m_window.show();
    QApplication::setActiveWindow(&m_window); // offscreen does not activate a window shown again
    EXPECT_TRUE(m_edit->hasFocus());
    EXPECT_EQ(enters.count(), 2);
}

TEST_F(NumEditTest, FirstClickSelectsEverything)
{
    m_edit->SetValue(42);
    const QPoint middle = m_edit->rect().center();
    QTest::mouseClick(m_edit, Qt::LeftButton, {}, middle);
    ASSERT_TRUE(m_edit->hasFocus());
    EXPECT_EQ(m_edit->selectedText(), QStringLiteral("42,00"));
    // The box already has the focus, so this click places the caret and drops the selection.
    QTest::mouseClick(m_edit, Qt::LeftButton, {}, middle);
    EXPECT_FALSE(m_edit->hasSelectedText());
}

TEST_F(NumEditTest, NoMoreCharactersThanFitTheWidth)
{
    // Too narrow for twelve digits: the later ones are refused with a beep and the first ones
    // stay.
    m_edit->resize(50, 26);
    m_edit->SetDecimals(0);
    Focus();
    QTest::keyClicks(m_edit, QStringLiteral("123456789012"));
    EXPECT_LT(m_edit->text().size(), 12);
    EXPECT_GT(m_beeper.count(), 0);
    EXPECT_TRUE(m_edit->text().startsWith(QStringLiteral("123")));
}

} // namespace

int main(int argc, char** argv)
{
    // Widgets need the application object, and the fixtures that hold them are built inside
    // RUN_ALL_TESTS.
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "platform/lang/dispatcher.h"
#include "platform/ui/dialogtexts.h"
#include "platform/ui/messageboxes.h"
#include "platform/ui/testing/scriptedmessageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every button the language tests compare, so that one box shows all the captions at once.
constexpr ui::Buttons kAllButtons = ui::Buttons(ui::Button::Yes) | ui::Button::No | ui::Button::Ok
                                    | ui::Button::Cancel | ui::Button::Abort | ui::Button::Retry
                                    | ui::Button::Ignore | ui::Button::All | ui::Button::NoToAll
                                    | ui::Button::YesToAll | ui::Button::Help;

// Copies of what the box showed, since the box is already closed when a test looks at them.
struct SeenBox
{
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
};

// Once the next message box is on the screen, reads it and presses the button showing press.
void answerNextBox(SeenBox& seen, const QString& press, int triesLeft = 500)
{
    // Has to be scheduled before messageBox() is called, as no line after that call runs until the
    // box closes. The seen object is held by reference and must live until then.
    QTimer::singleShot(0, [&seen, press, triesLeft] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // The timer may fire before the box is up, so it looks again on the next pass of the
            // loop: with 500 tries left, at most 501 looks before giving up.
            if (triesLeft > 0)
                answerNextBox(seen, press, triesLeft - 1);
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.format = box->textFormat();
        seen.icon = box->icon();
        // A box may have no default button; the text then stays empty.
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        QAbstractButton* toPress = nullptr;
        // Collects every caption before pressing anything, because the click closes the box.
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
            if (button->text() == press)
                toPress = button;
        }
        // The order of buttons in a box depends on the platform's style, so the expected list is
        // sorted as well.
        seen.buttons.sort();
        // When no button has the wanted caption, the box is closed anyway. Otherwise messageBox()
        // would not return and the test would hang instead of failing.
        if (toPress)
            toPress->click();
        else
            box->reject();
    });
}

class MessageBoxTest : public ::testing::Test
{
protected:
    // Later tests count on language 1.
    void TearDown() override { ui::DialogTexts::setLanguage(1); }
};

// The texts expected in one language. The button captions include their & shortcut marks, and
// cancel is the caption to press.
struct LanguageCase
{
    int language;
    const char* warningTitle;
    const char* confirmTitle;
    QStringList buttons;
    const char* cancel;
};

class MessageBoxLanguageTest : public MessageBoxTest, public ::testing::WithParamInterface<LanguageCase>
{};

TEST_P(MessageBoxLanguageTest, ShowsTitleAndButtonsInTheActiveLanguage)
{
    const LanguageCase& c = GetParam();
    ui::DialogTexts::setLanguage(c.language);
    SeenBox seen;
    // Finds the button by its translated caption, so a wrong translation also changes which button
    // is pressed.
    answerNextBox(seen, QString::fromUtf8(c.cancel));
    const ui::Button pressed = ui::messageBox("Continuar?", ui::Icon::Warning, kAllButtons);

    EXPECT_EQ(pressed, ui::Button::Cancel);
    EXPECT_EQ(seen.title, QString::fromUtf8(c.warningTitle));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    QStringList expected = c.buttons;
    expected.sort();
    EXPECT_EQ(seen.buttons, expected);
    // The box above showed the warning title, so the confirmation title is asked for directly.
    EXPECT_EQ(ui::DialogTexts::title(ui::Icon::Confirmation), QString::fromUtf8(c.confirmTitle));
}

// Languages 1 and 3 expect the same English texts, and 2 the Spanish ones.
INSTANTIATE_TEST_SUITE_P(
    Languages, MessageBoxLanguageTest,
    ::testing::Values(LanguageCase{1,
                                   "Warning",
                                   "Confirm",
                                   {"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&All",
                                    "N&o to All", "Yes to &All", "&Help"},
                                   "Cancel"},
                      LanguageCase{2,
                                   "Advertencia",
                                   "Confirmar",
                                   {"&Sí", "&No", "OK", "Cancelar", "&Abortar", "&Reintente",
                                    "&Pasar por alto", "&Todo", "N&o a todo", "Sí &a todo", "&Ayudar"},
                                   "Cancelar"},
                      LanguageCase{3,
                                   "Warning",
                                   "Confirm",
                                   {"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&All",
                                    "N&o to All", "Yes to &All", "&Help"},
                                   "Cancel"}));

TEST_F(MessageBoxTest, AnswersTheButtonPressed)
{
    // Buttons offered, caption to press and the answer it must give.
    struct Case
    {
        ui::Buttons buttons;
        const char* press;
        ui::Button expected;
    };
    const Case cases[] = {
        {ui::Buttons(ui::Button::Yes) | ui::Button::No, "&Yes", ui::Button::Yes},
        {ui::Buttons(ui::Button::Yes) | ui::Button::No, "&No", ui::Button::No},
        {ui::Buttons(ui::Button::All) | ui::Button::Cancel, "&All", ui::Button::All},
        {ui::Buttons(ui::Button::Ok), "OK", ui::Button::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        SeenBox seen;
        // Needed anew for each box, as one call answers one box.
        answerNextBox(seen, c.press);
        EXPECT_EQ(ui::messageBox("?", ui::Icon::Confirmation, c.buttons), c.expected);
        EXPECT_EQ(seen.icon, QMessageBox::Question);
    }
}

TEST_F(MessageBoxTest, ShowsItsOwnTitleAndPlainTextWithLineBreaks)
{
    ui::Message message;
    // Holds a Windows line break and HTML tags. The box must show "\n" for "\r\n" and leave <b> as
    // plain characters.
    message.text = "Exportação concluída! \r\nDeseja <b>visualizar</b>?";
    message.title = ".:: Processo Concluído ::.";
    message.icon = ui::Icon::Information;
    message.buttons = ui::Buttons(ui::Button::Yes) | ui::Button::No;
    // The second button is made the default, so the check below cannot pass by the first one being
    // taken.
    message.defaultButton = ui::Button::No;
    SeenBox seen;
    answerNextBox(seen, "&No");
    EXPECT_EQ(ui::messageBox(message), ui::Button::No);
    EXPECT_EQ(seen.title, ".:: Processo Concluído ::.");
    EXPECT_EQ(seen.text, "Exportação concluída! \nDeseja <b>visualizar</b>?");
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.defaultButton, "&No");
}

TEST_F(MessageBoxTest, TextsFollowTheDispatcherAndIgnoreInvalidNumbers)
{
    lang::Dispatcher dispatcher({"Portuguese", "Spanish", "English"});
    // From here on a change of language in the dispatcher reaches the dialog texts without another
    // call.
    ui::DialogTexts::follow(dispatcher);
    EXPECT_EQ(ui::DialogTexts::language(), 1);
    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(ui::DialogTexts::buttonText(ui::Button::Cancel), "Cancelar");
    // With three languages the valid numbers are 1 to 3. For 5, 0, 4 and -1 the texts stay at 2,
    // the last valid choice.
    for (int language : {5, 0, 4, -1}) {
        dispatcher.setActiveLanguage(language);
        EXPECT_EQ(ui::DialogTexts::language(), 2) << language;
    }
    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(ui::DialogTexts::buttonText(ui::Button::Cancel), "Cancel");
    // A box without an icon has no standard title.
    EXPECT_EQ(ui::DialogTexts::title(ui::Icon::None), QString());
}

TEST(ScriptedMessageBoxesTest, AnswersScriptThenDefaultThenFirstButton)
{
    ui::ScriptedMessageBoxes boxes;
    // One scripted answer, used up by the first box.
    boxes.answer(ui::Button::No);
    const ui::Buttons yesNo = ui::Buttons(ui::Button::Yes) | ui::Button::No;
    EXPECT_EQ(ui::messageBox("a", ui::Icon::Confirmation, yesNo), ui::Button::No);
    // The script is empty and no default is given, so the first button, Yes, is the answer.
    EXPECT_EQ(ui::messageBox("b", ui::Icon::Confirmation, yesNo), ui::Button::Yes);
    ui::Message message;
    message.text = "c";
    message.buttons = yesNo;
    message.defaultButton = ui::Button::No;
    // The script is still empty, but this message names No as its default, which goes before the
    // first button.
    EXPECT_EQ(ui::messageBox(message), ui::Button::No);
    EXPECT_EQ(boxes.texts(), QStringList({"a", "b", "c"}));
}

} // namespace

/*
 * Drives real TF_Print_Form5 windows through clicks, key presses, language changes and printer
 * set-up, and compares the outcome with expected texts, logs and flags. TF_Relatorio overrides the
 * click and show handlers and writes a log, so the order of leaving the focused field and running
 * the action becomes a list of strings. PrintFormTest shows such a window with the focus in its
 * field, while a recording hook collects exceptions that escape a click. The language tests own a
 * dispatcher that must outlive the windows given to it. Dialog texts and the current printer are
 * shared by the process, so tests that change them put them back.
 */
#include "framework/C_Print_Form5.h"
#include "framework/currentprinter.h"
#include "framework/languagesource.h"
#include "framework/printdialog.h"
#include "framework/toolbarpanel.h"
#include "formtesting.h"
#include "platform/lang/dispatcher.h"
#include "platform/lang/translator.h"
#include "platform/ui/dialogtexts.h"
#include "platform/ui/testing/recordingexceptionhook.h"
#include "platform/ui/testing/scriptedmessageboxes.h"
#include "platform/ui/testing/scriptedprintdialogs.h"

#include <QEventLoop>
#include <QPageLayout>
#include <QPrinter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using framework::testing::ExitField;
using framework::testing::showActive;

// Languages are numbered from 1 in this order: 1 is Portuguese, 2 Spanish, 3 English. The caller
// owns the result; the tests put it in a unique_ptr.
lang::Dispatcher* newDispatcher()
{
    return new lang::Dispatcher({"Portuguese", "Spanish", "English"});
}

// A report window as descendants write one: a filter field and the two report actions.
class TF_Relatorio : public TF_Print_Form5
{
    Q_OBJECT

public:
    // The title is set after the base constructor has run, so it replaces the base title. Qt
    // parents own the fields and the content widget, so there is nothing to delete here.
    explicit TF_Relatorio(lang::Dispatcher* dispatcher = nullptr)
        : TF_Print_Form5(nullptr, dispatcher)
        , field(new ExitField(this))
        , other(new QLineEdit(this))
    {
        setWindowTitle("Relatório de teste");
        field->setObjectName("field");
        other->setObjectName("other");
        auto* content = new QWidget(this);
        auto* box = new QVBoxLayout(content);
        box->addWidget(field);
        box->addWidget(other);
        layout()->addWidget(content);
    }

    // The base handler runs first, then the entry is written, then the optional callback. An
    // action that throws from visualiza has therefore already left its entry in the log.
    void B_VisualizaClick(QObject* sender) override
    {
        TF_Print_Form5::B_VisualizaClick(sender);
        // The last part records the busy flag as seen from inside the action:
        // "visualiza:B_Visualiza:1" means the flag was set while the handler ran.
        log << QString("visualiza:%1:%2").arg(sender->objectName()).arg(int(BotaoClicado));
        if (visualiza)
            visualiza();
    }
    void B_ImprimeClick(QObject* sender) override
    {
        TF_Print_Form5::B_ImprimeClick(sender);
        log << QString("imprime:%1:%2").arg(sender->objectName()).arg(int(BotaoClicado));
    }
    void FormShow(QObject* sender) override
    {
        TF_Print_Form5::FormShow(sender);
        ++shows;
    }

    ExitField* field;
    QLineEdit* other;
    QStringList log;
    // Stands for the work of a report. A test sets it to throw or to start a nested loop; when
    // empty, the click merely logs.
    std::function<void()> visualiza;
    int shows = 0;
};

// Runs inside an action what a nested message loop would deliver, then leaves the loop.
void runNestedLoop(const std::function<void()>& inside)
{
    // The zero timer can fire no sooner than exec starts handling events, so inside runs within
    // the loop. Capturing by reference is sound because exec blocks until quit. The callback has
    // to return normally, as quit comes after it.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        inside();
        loop.quit();
    });
    loop.exec();
}

// Members are built in this order and destroyed in reverse, so the hook and the scripted boxes are
// in place before the form exists and remain until it is gone.
class PrintFormTest : public ::testing::Test
{
protected:
    // Focus needs an active window, hence the order: show, then setFocus, then check. Without
    // focus in the field no exit would be logged, and the order tests would fail for the wrong
    // reason. Showing here also accounts for the first count in shows.
    void SetUp() override
    {
        form.field->onExit = [this] { form.log << "exit"; };
        ASSERT_TRUE(showActive(form));
        form.field->setFocus();
        ASSERT_TRUE(form.field->hasFocus());
    }

    ui::RecordingExceptionHook hook;
    ui::ScriptedMessageBoxes boxes;
    TF_Relatorio form;
};

TEST(PrintFormLayoutTest, ComponentsCarryTheirNamesAndSettings)
{
    TF_Print_Form5 form;
    const std::pair<const char*, QObject*> components[] = {
        {"Panel_ToolBar", form.Panel_ToolBar},
        {"Panel_TopToolBar", form.Panel_TopToolBar},
        {"ToolBar1", form.ToolBar1},
        {"Bevel_Panel", form.Bevel_Panel},
        {"B_Visualiza", form.B_Visualiza},
        {"B_Imprime", form.B_Imprime},
        {"B_Exportar", form.B_Exportar},
        {"B_Envia", form.B_Envia},
        {"B_Sair", form.B_Sair},
        {"ToolButton1", form.ToolButton1},
        {"PrintDialog1", form.PrintDialog1},
        {"siLang_F_Print_Form5", form.siLang_F_Print_Form5},
    };
    // Looks each component up by its object name and compares pointers, so a wrong name and a name
    // given to another object both fail.
    for (const auto& [name, component] : components)
        EXPECT_EQ(form.findChild<QObject*>(name), component) << name;

    EXPECT_EQ(form.windowTitle(), "Relatorio");
    EXPECT_EQ(form.size(), QSize(481, 199));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.Panel_ToolBar->height(), 37);
    EXPECT_TRUE(form.PrintDialog1->pageRange());
    EXPECT_FALSE(form.BotaoClicado);

    // Visibility of a child depends on its window being shown, and the layout settles the
    // positions then, so the checks below have to come after this.
    ASSERT_TRUE(showActive(form));
    // Left to right, hidden buttons taking no room, none of them a tab stop.
    const QToolButton* shown[] = {form.B_Visualiza, form.B_Imprime, form.B_Sair};
    for (const QToolButton* button : shown) {
        EXPECT_TRUE(button->isVisible()) << qPrintable(button->objectName());
        EXPECT_EQ(button->size(), QSize(65, 26));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_LT(form.B_Visualiza->x(), form.B_Imprime->x());
    // With a width of 65, B_Sair starts exactly where B_Imprime ends, which leaves no gap for
    // B_Exportar or B_Envia.
    EXPECT_EQ(form.B_Imprime->x() + 65, form.B_Sair->x());
    EXPECT_LT(form.B_Sair->x(), form.ToolButton1->x());
    EXPECT_FALSE(form.B_Exportar->isVisible());
    EXPECT_FALSE(form.B_Envia->isVisible());
    EXPECT_EQ(form.ToolButton1->width(), 8);
}

// One row of expectations per language. The lists are compared by position, and captions.at(3) is
// read on its own as the text of B_Sair, so the order matters.
struct LanguageCase
{
    int language;
    const char* caption;
    QStringList captions; // B_Visualiza, B_Imprime, B_Envia, B_Sair
    QStringList hints;
    QStringList dialogTexts; // Warning title, Yes, Cancel, No To All
};

class PrintFormLanguageTest : public ::testing::TestWithParam<LanguageCase>
{};

// Both windows exist before the language changes, so this checks that open windows are
// retranslated, not just new ones. The dispatcher is declared first and is thus destroyed after
// them.
TEST_P(PrintFormLanguageTest, TextsFollowTheDispatcher)
{
    const LanguageCase& c = GetParam();
    std::unique_ptr<lang::Dispatcher> dispatcher(newDispatcher());
    TF_Print_Form5 form(nullptr, dispatcher.get());
    TF_Relatorio report(dispatcher.get());
    dispatcher->setActiveLanguage(c.language);

    EXPECT_EQ(form.windowTitle(), c.caption);
    EXPECT_EQ(QStringList({form.B_Visualiza->text(), form.B_Imprime->text(), form.B_Envia->text(),
                           form.B_Sair->text()}),
              c.captions);
    EXPECT_EQ(QStringList({form.B_Visualiza->toolTip(), form.B_Imprime->toolTip(), form.B_Envia->toolTip(),
                           form.B_Sair->toolTip()}),
              c.hints);
    // B_Exportar keeps the same text and hint in the three languages, which is why it has no
    // column in LanguageCase.
    EXPECT_EQ(form.B_Exportar->text(), "E&xportar");
    EXPECT_EQ(form.B_Exportar->toolTip(), "Exportar");
    // A title set by a descendant survives the language change, while the buttons it inherits are
    // translated.
    EXPECT_EQ(report.windowTitle(), "Relatório de teste");
    EXPECT_EQ(report.B_Sair->text(), c.captions.at(3));
    EXPECT_EQ(
        QStringList({ui::DialogTexts::title(ui::Icon::Warning), ui::DialogTexts::buttonText(ui::Button::Yes),
                     ui::DialogTexts::buttonText(ui::Button::Cancel),
                     ui::DialogTexts::buttonText(ui::Button::NoToAll)}),
        c.dialogTexts);

    // The dialog texts are read through static functions and followed this dispatcher, so language
    // 1 is restored before it goes away; otherwise Spanish texts could reach later tests.
    dispatcher->setActiveLanguage(1);
}

// The message box texts expected for language 1 are the same as for language 3; the Spanish row is
// the one that differs.
INSTANTIATE_TEST_SUITE_P(
    Languages, PrintFormLanguageTest,
    ::testing::Values(
        LanguageCase{
            1,
            "Relatorio",
            {"&Visualiza", "&Imprime", "&Envia", "&Sair"},
            {"Exibir o relatório em vídeo", "Imprimir o relatório", "Enviar E-mail", "Fechar a janela"},
            {"Warning", "&Yes", "Cancel", "N&o to All"}},
        LanguageCase{2,
                     "Reporte",
                     {"&Ver", "&Imprime", "&Envia", "&Salir"},
                     {"Vea el informe en video", "Imprimir el informe", "Enviar correo", "Cierre la ventana"},
                     {"Advertencia", "&Sí", "Cancelar", "N&o a todo"}},
        LanguageCase{3,
                     "Report",
                     {"&View", "&Print", "&Send", "E&xit"},
                     {"View the report on video", "Print the report", "Send E-mail", "Close the window"},
                     {"Warning", "&Yes", "Cancel", "N&o to All"}}));

// Compares two sources with each other instead of with literals: the message table of the form,
// looked up by name, and the texts used by message boxes, looked up by enum value. A key changed
// on one side alone fails with its name and language.
TEST(PrintFormDialogTextsTest, DialogTextsOfTheTableAreTheOnesMessageBoxesShow)
{
    const std::pair<const char*, ui::DialogText> keys[] = {
        {"Warning", ui::DialogText::Warning},
        {"Error", ui::DialogText::Error},
        {"Information", ui::DialogText::Information},
        {"Confirm", ui::DialogText::Confirm},
        {"Yes", ui::DialogText::Yes},
        {"No", ui::DialogText::No},
        {"OK", ui::DialogText::Ok},
        {"Cancel", ui::DialogText::Cancel},
        {"Abort", ui::DialogText::Abort},
        {"Retry", ui::DialogText::Retry},
        {"Ignore", ui::DialogText::Ignore},
        {"All", ui::DialogText::All},
        {"No To All", ui::DialogText::NoToAll},
        {"Yes To All", ui::DialogText::YesToAll},
        {"Help", ui::DialogText::Help},
    };
    std::unique_ptr<lang::Dispatcher> dispatcher(newDispatcher());
    TF_Print_Form5 form(nullptr, dispatcher.get());
    for (int language = 1; language <= 3; ++language) {
        dispatcher->setActiveLanguage(language);
        for (const auto& [name, key] : keys)
            EXPECT_EQ(form.siLang_F_Print_Form5->message(name), ui::DialogTexts::text(key))
                << name << " in language " << language;
    }
    dispatcher->setActiveLanguage(1);
}

// Here the windows get no dispatcher of their own and take the one set in LanguageSource. The
// first window follows a change from English to Spanish while it is open.
TEST(PrintFormDispatcherTest, WindowsAndMessageBoxesFollowTheModulesDispatcher)
{
    std::unique_ptr<lang::Dispatcher> dispatcher(newDispatcher());
    framework::LanguageSource::setDispatcher(dispatcher.get());
    dispatcher->setActiveLanguage(2);
    EXPECT_EQ(ui::DialogTexts::title(ui::Icon::Warning), "Advertencia");
    dispatcher->setActiveLanguage(3);
    TF_Print_Form5 form;
    EXPECT_EQ(form.B_Sair->text(), "E&xit");
    dispatcher->setActiveLanguage(2);
    EXPECT_EQ(form.B_Sair->text(), "&Salir");
    dispatcher->setActiveLanguage(1);
    // The first form is still alive when its dispatcher is destroyed, so this order also covers a
    // window that outlives it. LanguageSource must then report null, and a window made afterwards
    // falls back to the Portuguese texts.
    dispatcher.reset();
    EXPECT_EQ(framework::LanguageSource::dispatcher(), nullptr);
    TF_Print_Form5 later;
    EXPECT_EQ(later.B_Sair->text(), "&Sair");
}

TEST(PrintFormPlacementTest, OpensCentredOnTheScreenNotOverItsOwner)
{
    // The module's owner window is hidden in a corner; a dialog would centre over it.
    QWidget owner;
    // The centre of this rectangle is (99, 74), so a window placed over its owner would miss the
    // centre of an ordinary screen by far more than the 4 pixels allowed below.
    owner.setGeometry(0, 0, 200, 150);
    TF_Print_Form5 form(&owner);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect screen = form.screen()->availableGeometry();
    // A pixel or two either way: centres of even sizes round down.
    EXPECT_LE((form.geometry().center() - screen.center()).manhattanLength(), 4)
        << form.geometry().center().x() << "," << form.geometry().center().y();
}

// With no handlers assigned, a click must still release the busy flag and raise nothing.
TEST(PrintFormClickTest, BaseWindowRunsTheGuardAndDoesNothing)
{
    ui::RecordingExceptionHook hook;
    TF_Print_Form5 form;
    form.B_Visualiza->click();
    form.B_Imprime->click();
    EXPECT_FALSE(form.BotaoClicado);
    EXPECT_TRUE(hook.entries().empty());
}

// The buttons have no focus policy, so clicking one does not take the focus by itself; the form
// has to move it. That is what puts "exit" before the action, letting a report read a value the
// field has already committed.
TEST_F(PrintFormTest, ClickCommitsTheFocusedFieldFirstAndPassesTheButton)
{
    form.B_Visualiza->click();
    EXPECT_EQ(form.log, QStringList({"exit", "visualiza:B_Visualiza:1"}));
    EXPECT_FALSE(form.field->hasFocus());
    EXPECT_FALSE(form.BotaoClicado);
    form.B_Imprime->click();
    EXPECT_EQ(form.log.last(), "imprime:B_Imprime:1");
}

// The click from a shortcut may arrive through the event loop, so the log is polled. The second
// key goes to the form because the first click took the focus from the field. The empty text shows
// that the letters were not typed into it.
TEST_F(PrintFormTest, AltWithTheUnderlinedLetterClicksTheButton)
{
    QTest::keyClick(form.field, Qt::Key_V, Qt::AltModifier);
    QTRY_COMPARE(form.log, QStringList({"exit", "visualiza:B_Visualiza:1"}));
    QTest::keyClick(&form, Qt::Key_I, Qt::AltModifier);
    QTRY_COMPARE(form.log.last(), QString("imprime:B_Imprime:1"));
    EXPECT_EQ(form.field->text(), "");
}

// The outer click logs "exit" and "visualiza". Inside the loop, B_Imprime takes the focus from the
// field, giving the second "exit", and is then refused because the flag is set. B_Visualiza finds
// the field without focus and is refused too, so "focused:0" ends the list. No exception or
// message box appears.
TEST_F(PrintFormTest, SecondClickDuringAnActionIsRefusedSilentlyAfterTheFocusStep)
{
    form.visualiza = [this] {
        runNestedLoop([this] {
            form.field->setFocus();
            form.B_Imprime->click();
            form.B_Visualiza->click();
            form.log << QString("focused:%1").arg(int(form.field->hasFocus()));
        });
    };
    form.B_Visualiza->click();
    EXPECT_EQ(form.log, QStringList({"exit", "visualiza:B_Visualiza:1", "exit", "focused:0"}));
    EXPECT_TRUE(hook.entries().empty());
    EXPECT_TRUE(boxes.messages().empty());
    EXPECT_FALSE(form.BotaoClicado);

    form.visualiza = nullptr;
    form.B_Imprime->click();
    EXPECT_EQ(form.log.last(), "imprime:B_Imprime:1");
}

// The failing click logs before it throws, so two clicks on B_Visualiza give two entries but one
// exception. The flag must be cleared on the way out of the exception, or the later clicks would
// be refused.
TEST_F(PrintFormTest, FailedActionReachesTheHookAndLeavesTheNextClickWorking)
{
    form.visualiza = [] { throw std::runtime_error("ORA-01013: user requested cancel"); };
    form.B_Visualiza->click();
    EXPECT_EQ(hook.texts(), QStringList({"ORA-01013: user requested cancel"}));
    EXPECT_EQ(hook.entries()[0].sender, form.B_Visualiza);
    EXPECT_FALSE(form.BotaoClicado);

    form.visualiza = nullptr;
    form.B_Visualiza->click();
    form.B_Imprime->click();
    EXPECT_EQ(form.log.filter("imprime").size(), 1);
    EXPECT_EQ(form.log.filter("visualiza").size(), 2);
    EXPECT_EQ(hook.entries().size(), 1u);
}

// The exit handler runs before the action, so its exception keeps the action from starting: the
// log stays empty and the flag is clear.
TEST_F(PrintFormTest, FailingExitOfTheFocusedFieldEndsTheClick)
{
    form.field->onExit = [] { throw std::runtime_error("Cliente não cadastrado"); };
    form.B_Visualiza->click();
    EXPECT_EQ(hook.texts(), QStringList({"Cliente não cadastrado"}));
    EXPECT_TRUE(form.log.isEmpty());
    EXPECT_FALSE(form.BotaoClicado);
}

// Taking the focus back does not cancel the click. The single "refused" entry also shows that the
// form does not try again to move the focus.
TEST_F(PrintFormTest, RefusedValueTakesTheFocusBackAndTheActionStillRuns)
{
    form.field->onExit = [this] {
        form.log << "refused";
        form.field->setFocus();
    };
    form.B_Imprime->click();
    EXPECT_EQ(form.log, QStringList({"refused", "imprime:B_Imprime:1"}));
    EXPECT_TRUE(form.field->hasFocus());
    EXPECT_TRUE(hook.entries().empty());
}

TEST_F(PrintFormTest, FailingExitDuringARunningActionLeavesTheBusyFlagSet)
{
    // The exit handler is empty at first so that the outer click gets past its focus step. The
    // throwing one is installed inside the loop and hits the inner click alone.
    form.field->onExit = nullptr;
    form.visualiza = [this] {
        runNestedLoop([this] {
            form.field->onExit = [] { throw std::runtime_error("Lote inválido"); };
            form.field->setFocus();
            form.B_Imprime->click();
            // The flag belongs to the outer action, which is still running. If the failed inner
            // click cleared it, a further click could start a second action; it drops after the
            // outer one returns.
            form.log << QString("busy:%1").arg(int(form.BotaoClicado));
        });
    };
    form.B_Visualiza->click();
    EXPECT_EQ(form.log.last(), "busy:1");
    EXPECT_EQ(hook.texts(), QStringList({"Lote inválido"}));
    EXPECT_EQ(form.log.filter("imprime").size(), 0);
    EXPECT_FALSE(form.BotaoClicado);
}

// Assigned handlers run in place of the overridden click methods: those log entries with a colon,
// and none is found. A plain "exit" entry has no colon and is allowed.
TEST_F(PrintFormTest, OneHandlerForBothButtonsTellsThemApartBySender)
{
    QStringList senders;
    form.EventoVisualizaFilho = form.EventoImprimeFilho = [&](QObject* sender) {
        senders << sender->objectName();
    };
    form.B_Imprime->click();
    form.B_Visualiza->click();
    EXPECT_EQ(senders, QStringList({"B_Imprime", "B_Visualiza"}));
    EXPECT_TRUE(form.log.filter(":").isEmpty());
}

// A plain QDialog is rejected by Esc; this window has to ignore the key and close through B_Sair.
TEST_F(PrintFormTest, EscLeavesTheWindowOpenAndSairClosesIt)
{
    QTest::keyClick(form.field, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    form.B_Sair->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PrintFormTest, FormShowRunsEachTimeTheWindowIsShown)
{
    EXPECT_EQ(form.shows, 1);
    form.hide();
    form.show();
    EXPECT_EQ(form.shows, 2);
}

// exec blocks, so the click is queued beforehand and delivered by the modal loop. If B_Sair did
// not end that loop, the test would hang instead of failing.
TEST(PrintFormModalTest, SairEndsAModalRun)
{
    TF_Print_Form5 form;
    QTimer::singleShot(0, &form, [&] { form.B_Sair->click(); });
    form.exec();
    EXPECT_FALSE(form.isVisible());
}

TEST(PrintFormPrinterTest, ConfiguraMakesTheChosenSettingsTheCurrentPrinter)
{
    ui::ScriptedPrintDialogs dialogs;
    QPrinter& printer = framework::CurrentPrinter::printer();
    // A known start: Landscape below can then come from the accepted dialog alone.
    printer.setPageOrientation(QPageLayout::Portrait);
    TF_Print_Form5 form;

    dialogs.answer(false);
    form.B_ConfiguraClick(&form);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_FALSE(framework::CurrentPrinter::isChosen()) << "a cancelled set-up chooses nothing";

    // The callback plays the user, changing the printer before the dialog is accepted.
    dialogs.answer(true, [](QPrinter& chosen) {
        chosen.setPageOrientation(QPageLayout::Landscape);
        chosen.setCopyCount(2);
    });
    form.B_ConfiguraClick(&form);
    // The settings go into the same object, so references to the printer taken earlier see them as
    // well.
    EXPECT_EQ(&framework::CurrentPrinter::printer(), &printer);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.copyCount(), 2);
    EXPECT_TRUE(framework::CurrentPrinter::isChosen());
    ASSERT_EQ(dialogs.setups().size(), 2u);
    EXPECT_EQ(dialogs.setups()[1].parent, &form);
    EXPECT_TRUE(dialogs.setups()[1].pageRange);

    // The printer outlives this test, so orientation, copies and the chosen mark are undone for
    // those that follow.
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setCopyCount(1);
    framework::CurrentPrinter::forget();
}

} // namespace

#include "C_Print_Form5_test.moc"

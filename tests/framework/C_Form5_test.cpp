/*
 * Tests the base windows the other forms derive from: their tool bar, close button, Esc key,
 * search and key preview. The first cases compare components with expected names, texts and
 * positions. The later ones derive small forms that log or fail in the virtual handlers, send keys
 * to them and check what ran and in which order. Exceptions thrown in handlers are caught by a
 * recording hook, which has to exist before the key is sent.
 */
#include "framework/C_Consult_Form5.h"
#include "framework/C_Form5.h"
#include "framework/C_Global_Form5.h"
#include "framework/C_Print_Form5.h"
#include "framework/printdialog.h"
#include "framework/toolbarpanel.h"
#include "formtesting.h"
#include "platform/ui/testing/recordingexceptionhook.h"

#include <QAction>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using framework::testing::ExitField;
using framework::testing::showActive;

// The expected state of one tool button. The pointer is the form's own member, and the name is the
// object name it must be found under.
struct Button
{
    QToolButton* button;
    const char* name;
    const char* caption;
    const char* hint;
    bool visible;
};

// Expects the buttons from left to right, since each visible one must lie further right than the
// one before. A hidden button has its texts checked but not its size or place. The fatal check
// ends only this helper, not the calling test.
void expectButtons(QWidget& window, std::initializer_list<Button> buttons)
{
    ASSERT_TRUE(showActive(window));
    // Starts below zero so that a first button at x = 0 still passes.
    int x = -1;
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(window.findChild<QToolButton*>(b.name), b.button);
        EXPECT_EQ(b.button->text(), b.caption);
        EXPECT_EQ(b.button->toolTip(), b.hint);
        EXPECT_EQ(b.button->isVisible(), b.visible);
        // The buttons take no focus, so a click on one does not by itself make the edited field
        // lose it. The search has to commit the field on its own, as a later case checks.
        EXPECT_EQ(b.button->focusPolicy(), Qt::NoFocus);
        if (b.visible) {
            EXPECT_EQ(b.button->size(), QSize(65, 26));
            EXPECT_GT(b.button->x(), x);
            x = b.button->x();
        }
    }
}

TEST(GlobalFormTest, ToolBarFrame)
{
    TF_Global_Form5 form;
    const std::pair<const char*, QObject*> components[] = {
        {"Panel_ToolBar", form.Panel_ToolBar}, {"Panel_TopToolBar", form.Panel_TopToolBar},
        {"ToolBar1", form.ToolBar1},           {"Panel_Separator_1", form.Panel_Separator_1},
        {"Bevel_Panel", form.Bevel_Panel},
    };
    for (const auto& [name, component] : components)
        EXPECT_EQ(form.findChild<QObject*>(name), component) << name;
    EXPECT_EQ(form.windowTitle(), "<Inserir um Título>");
    EXPECT_EQ(form.size(), QSize(398, 210));
    // Equal minimum and maximum sizes mean that the user cannot resize this window. The single
    // form is the opposite.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.Panel_Separator_1->size(), QSize(1, 26));
    EXPECT_EQ(form.Panel_ToolBar->height(), 37);
}

TEST(SingleFormTest, CloseButtonAndEscMenu)
{
    TF_Single_Form5 form;
    expectButtons(form, {{form.B_Sair, "B_Sair", "&Sair", "Fechar a tela", true}});
    EXPECT_EQ(form.findChild<QMenu*>("PopupMenu3"), form.PopupMenu3);
    // The menu holds a single action, which carries the Esc shortcut.
    EXPECT_EQ(form.PopupMenu3->actions(), QList<QAction*>({form.Sair1}));
    EXPECT_EQ(form.Sair1->objectName(), "Sair1");
    EXPECT_EQ(form.Sair1->text(), "&Sair");
    EXPECT_EQ(form.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_LT(form.minimumSize().width(), form.maximumSize().width());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(ConsultFormTest, SearchDetailPrintAndChartButtons)
{
    TF_Consult_Form5 form;
    EXPECT_EQ(form.windowTitle(), "F_Consult_Form5");
    EXPECT_EQ(form.findChild<QObject*>("PrintDialog1"), form.PrintDialog1);
    EXPECT_EQ(form.findChild<QObject*>("ToolButton1"), form.ToolButton1);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    // The chart button is present but hidden, so it is listed with false and takes no part in the
    // order check.
    expectButtons(form,
                  {
                      {form.B_Sair, "B_Sair", "&Sair", "Fechar a janela", true},
                      {form.B_Localiza, "B_Localiza", "&Localizar", "Localiza um registro", true},
                      {form.b_detalhe, "b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado", true},
                      {form.b_imprime, "b_imprime", "&Imprime", "Imprimir os dados da consulta", true},
                      {form.b_grafico, "b_grafico", "&Gráfico", "Exibir o gráfico da consulta", false},
                  });
    // ToolButton1 is not in the list above, so its place between the close and search buttons is
    // checked separately.
    EXPECT_LT(form.B_Sair->x(), form.ToolButton1->x());
    EXPECT_LT(form.ToolButton1->x(), form.B_Localiza->x());
}

// A consult window as descendants write one: its close and search extended, a filter field.
class TF_Consulta : public TF_Consult_Form5
{
public:
    TF_Consulta()
        : field(new ExitField(this))
    {
        auto* content = new QWidget(this);
        auto* box = new QVBoxLayout(content);
        box->addWidget(field);
        layout()->addWidget(content);
        field->onExit = [this] { log << "exit"; };
    }

    // Logs before the inherited close, with the sender's name, so the log shows which component
    // the close was attributed to.
    void B_SairClick(QObject* sender) override
    {
        log << "sair:" + sender->objectName();
        TF_Consult_Form5::B_SairClick(sender);
    }
    // Logs after the inherited search, so "search" appears only if that call returned. An
    // exception from the field's exit leaves the log without it.
    void B_LocalizaClick(QObject* sender) override
    {
        TF_Consult_Form5::B_LocalizaClick(sender);
        log << "search";
    }

    ExitField* field;
    QStringList log;
};

class ConsultFormBehaviourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(showActive(form));
        form.field->setFocus();
    }

    // Declared before the form, so the hook is in place while the form is built and is destroyed
    // after it.
    ui::RecordingExceptionHook hook;
    TF_Consulta form;
};

// The log holds the close alone: Esc arrives with B_Sair as its sender, and the field's exit is
// not run.
TEST_F(ConsultFormBehaviourTest, EscClosesThroughWhatBSairRuns)
{
    QTest::keyClick(form.field, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.log, QStringList({"sair:B_Sair"}));
}

TEST_F(ConsultFormBehaviourTest, EscThatAControlLetsThroughClosesThroughBSairToo)
{
    // The key goes to the window itself and not to the focused field, as when a control ignores
    // Esc.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.log.first(), "sair:B_Sair");
}

TEST_F(ConsultFormBehaviourTest, SearchCommitsTheFocusedFieldFirst)
{
    // Alt+L is the mnemonic of "&Localizar". The check retries because the search may run after
    // the key call has returned. "exit" before "search" shows that the field was committed first.
    QTest::keyClick(form.field, Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE(form.log, QStringList({"exit", "search"}));
    EXPECT_FALSE(form.field->hasFocus());
}

TEST_F(ConsultFormBehaviourTest, FailingExitEndsTheSearch)
{
    // Replaces the logging exit with one that throws. The exception leaves the inherited search
    // before "search" is logged, so the log stays empty and the hook gets the message.
    form.field->onExit = [] { throw std::runtime_error("Produto não cadastrado"); };
    form.B_Localiza->click();
    EXPECT_EQ(hook.texts(), QStringList({"Produto não cadastrado"}));
    EXPECT_TRUE(form.log.isEmpty());
}

TEST(SingleFormEscTest, EscClosesASingleForm)
{
    TF_Single_Form5 form;
    auto* field = new QLineEdit(&form);
    form.layout()->addWidget(field);
    ASSERT_TRUE(showActive(form));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

// A window whose key handler fails on F2 and lets every other key through.
template <class Form>
class FailingKeys : public Form
{
public:
    FailingKeys()
        : field(new QLineEdit(this))
    {
        // The base class depends on the template parameter, so its members are found only through
        // this->.
        this->layout()->addWidget(field);
    }

    void FormKeyPress(QObject* sender, QKeyEvent* key) override
    {
        // Throws before the inherited handler runs, so for F2 the base class does nothing.
        if (key->key() == Qt::Key_F2)
            throw std::runtime_error("tecla recusada");
        Form::FormKeyPress(sender, key);
    }

    QLineEdit* field;
};

// Empty on purpose: each typed case builds its own hook and form, with the form type taken from
// TypeParam.
template <class Form>
class KeyPreviewTest : public ::testing::Test
{};

using KeyPreviewForms = ::testing::Types<TF_Single_Form5, TF_Print_Form5>;
TYPED_TEST_SUITE(KeyPreviewTest, KeyPreviewForms);

TYPED_TEST(KeyPreviewTest, FailingKeyHandlerReachesTheHookWithTheWindow)
{
    ui::RecordingExceptionHook hook;
    FailingKeys<TypeParam> form;
    ASSERT_TRUE(showActive(form));
    form.field->setFocus();
    // The key is sent to the field, yet the window's handler sees it, and the failure is recorded
    // once with the window as its sender.
    QTest::keyClick(form.field, Qt::Key_F2);
    ASSERT_EQ(hook.entries().size(), 1u);
    EXPECT_EQ(hook.entries()[0].sender, &form);
    EXPECT_EQ(hook.entries()[0].text, "tecla recusada");
    // One failure must not end the preview: both letters still reach the field and no new entry is
    // recorded.
    QTest::keyClicks(form.field, "ok");
    EXPECT_EQ(form.field->text(), "ok") << "the window still sees and passes on the next keys";
    EXPECT_EQ(hook.entries().size(), 1u);
}

} // namespace

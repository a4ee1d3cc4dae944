/*
 * Checks that a translator's table of texts reaches a window's widgets when the dispatcher changes
 * language. The windows create children with known object names and starting texts, fill() adds
 * one row per object and property, and link() joins the translator to the dispatcher. Rows find
 * children by object name, except the windowTitle row, which names the window's class. The widgets
 * need a QApplication, and the moc include at the end supplies the meta-objects of the two window
 * classes.
 */
#include "platform/lang/dispatcher.h"
#include "platform/lang/translator.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

class BaseWindow : public QWidget
{
    Q_OBJECT

public:
    BaseWindow()
    {
        setWindowTitle("Relatorio");
        auto* layout = new QVBoxLayout(this);
        for (const char* name : {"B_Run", "B_Export", "B_Close"}) {
            // The ampersand marks the shortcut letter and stays part of text(), so B_Export reads
            // back as &B_Export.
            auto* button = new QPushButton(QString("&") + name, this);
            button->setObjectName(name);
            button->setToolTip(QString("tip ") + name);
            layout->addWidget(button);
        }
        auto* label = new QLabel("Período:", this);
        label->setObjectName("L_Period");
        layout->addWidget(label);
    }
    // findChild gives null when the name or the type does not match, and the result is used at
    // once. Pass only the names of buttons made in the constructor; a label's name would not do.
    QString text(const char* name) const { return findChild<QAbstractButton*>(name)->text(); }
    QString tip(const char* name) const { return findChild<QWidget*>(name)->toolTip(); }
};

// Inherits the children and their names, while Q_OBJECT gives it a class name of its own, which is
// what a windowTitle row is matched against.
class DerivedWindow : public BaseWindow
{
    Q_OBJECT

public:
    // Runs after the base constructor, so this title replaces Relatorio.
    DerivedWindow() { setWindowTitle("Derived report"); }
};

const QStringList kNames{"Portuguese", "Spanish", "English"};

// Each row holds its three texts in the order of kNames. B_Export has no row, so its texts must
// survive a switch, and B_Missing names an object the window lacks, so a row without its object
// must do no harm.
void fill(lang::Translator& translator)
{
    translator.addText("BaseWindow", "windowTitle", {"Relatorio", "Reporte", "Report"});
    translator.addText("B_Run", "text", {"&Visualiza", "&Ver", "&View"});
    translator.addText("B_Run", "toolTip", {"Exibir o relatório", "Vea el informe", "View the report"});
    translator.addText("B_Close", "text", {"&Sair", "&Salir", "E&xit"});
    translator.addText("B_Close", "toolTip", {"Fechar a janela", "Cierre la ventana", "Close the window"});
    translator.addText("L_Period", "text", {"Período:", "Período:", "Period:"});
    translator.addText("B_Missing", "text", {"a", "b", "c"});
    translator.addMessage("confirm", {"Deseja sair?", "¿Desea salir?", "Exit?"});
}

class TranslatorTest : public ::testing::Test
{
protected:
    // As a member of the fixture it outlives the windows made in a test's body.
    lang::Dispatcher m_dispatcher{kNames};
};

TEST_F(TranslatorTest, DispatcherSwitchesTheWidgetsTexts)
{
    BaseWindow window;
    auto* translator = new lang::Translator(&window, 3);
    fill(*translator);
    translator->link(m_dispatcher);

    m_dispatcher.setActiveLanguage(3);
    EXPECT_EQ(window.windowTitle(), "Report");
    EXPECT_EQ(window.text("B_Run"), "&View");
    EXPECT_EQ(window.tip("B_Run"), "View the report");
    EXPECT_EQ(window.text("B_Close"), "E&xit");
    EXPECT_EQ(window.tip("B_Close"), "Close the window");
    EXPECT_EQ(window.findChild<QLabel*>("L_Period")->text(), "Period:");
    EXPECT_EQ(window.text("B_Export"), "&B_Export");
    EXPECT_EQ(window.tip("B_Export"), "tip B_Export");
    EXPECT_EQ(translator->message("confirm"), "Exit?");

    m_dispatcher.setActiveLanguage(2);
    EXPECT_EQ(window.windowTitle(), "Reporte");
    EXPECT_EQ(window.text("B_Close"), "&Salir");
    EXPECT_EQ(translator->message("confirm"), "¿Desea salir?");

    m_dispatcher.setActiveLanguage(1);
    EXPECT_EQ(window.text("B_Close"), "&Sair");
    // This is the table's first text, not the constructor's "tip B_Run": switching back does not
    // restore what stood there before the link.
    EXPECT_EQ(window.tip("B_Run"), "Exibir o relatório");
}

TEST_F(TranslatorTest, NumbersOutsideItsLanguagesChangeNothing)
{
    BaseWindow window;
    auto* translator = new lang::Translator(&window, 3);
    fill(*translator);
    translator->link(m_dispatcher);
    m_dispatcher.setActiveLanguage(2);
    // The dispatcher stores and signals these numbers as well, so the translator itself has to
    // ignore them and stay at 2.
    for (int language : {4, 0, -1, 5}) {
        SCOPED_TRACE(language);
        m_dispatcher.setActiveLanguage(language);
        EXPECT_EQ(translator->language(), 2);
        EXPECT_EQ(window.text("B_Close"), "&Salir");
        EXPECT_EQ(window.windowTitle(), "Reporte");
        EXPECT_EQ(translator->message("confirm"), "¿Desea salir?");
    }
    // An ignored number must not stop the translator from following the next valid one.
    m_dispatcher.setActiveLanguage(3);
    EXPECT_EQ(window.text("B_Close"), "E&xit");
}

TEST_F(TranslatorTest, WindowOpenedAfterASwitchStartsInTheActiveLanguage)
{
    m_dispatcher.setActiveLanguage(3);
    BaseWindow window;
    auto* translator = new lang::Translator(&window, 3);
    fill(*translator);
    // The switch to 3 came before the window existed, so linking itself must apply the active
    // language without waiting for a signal.
    translator->link(m_dispatcher);
    EXPECT_EQ(window.text("B_Run"), "&View");
}

TEST_F(TranslatorTest, WindowRowAppliesOnlyToThatExactClass)
{
    DerivedWindow window;
    auto* translator = new lang::Translator(&window, 3);
    fill(*translator);
    translator->link(m_dispatcher);
    m_dispatcher.setActiveLanguage(3);
    // The title row names BaseWindow and this object's class is DerivedWindow, so the title stays;
    // rows matched by object name still apply.
    EXPECT_EQ(window.windowTitle(), "Derived report");
    EXPECT_EQ(window.text("B_Run"), "&View");
}

TEST_F(TranslatorTest, ObjectsAreLookedUpAtEachSwitch)
{
    BaseWindow window;
    auto* translator = new lang::Translator(&window, 3);
    fill(*translator);
    translator->link(m_dispatcher);
    // Created after the rows and the link, so it is found only if children are looked up at the
    // switch itself.
    auto* late = new QPushButton("a", &window);
    late->setObjectName("B_Missing");
    m_dispatcher.setActiveLanguage(2);
    EXPECT_EQ(late->text(), "b");
}

TEST_F(TranslatorTest, UnknownPropertyIsNotAddedToTheObject)
{
    BaseWindow window;
    // Declared after the window, so it is destroyed first and no parent can delete an object on
    // the stack.
    lang::Translator translator(&window, 3);
    translator.addText("B_Run", "caption", {"a", "b", "c"});
    translator.setLanguage(2);
    // QObject::setProperty creates a dynamic property for an unknown name; an invalid value shows
    // that none was made.
    EXPECT_FALSE(window.findChild<QObject*>("B_Run")->property("caption").isValid());
}

TEST_F(TranslatorTest, ClosedWindowLeavesTheDispatcher)
{
    auto window = std::make_unique<BaseWindow>();
    auto* translator = new lang::Translator(window.get(), 3);
    fill(*translator);
    translator->link(m_dispatcher);
    // The window goes before the switch; a link that outlived it would make the next line reach
    // destroyed widgets.
    window.reset();
    m_dispatcher.setActiveLanguage(3);
    SUCCEED();
}

TEST_F(TranslatorTest, UnlinkedTranslatorStopsFollowing)
{
    BaseWindow window;
    auto* translator = new lang::Translator(&window, 3);
    fill(*translator);
    translator->link(m_dispatcher);
    translator->unlink();
    m_dispatcher.setActiveLanguage(3);
    // Linking had already replaced the constructor's &B_Close with the Portuguese text, and
    // unlinking leaves that in place.
    EXPECT_EQ(window.text("B_Close"), "&Sair");
}

TEST(TranslatorTableTest, RejectsRowsOfTheWrongSizeAndUnknownMessages)
{
    // The table can be checked without a window. With three languages, rows of two and of four
    // texts are refused, and the refused message is not stored, so asking for it throws.
    lang::Translator translator(nullptr, 3);
    EXPECT_THROW(translator.addText("B_Run", "text", {"a", "b"}), std::invalid_argument);
    EXPECT_THROW(translator.addMessage("m", {"a", "b", "c", "d"}), std::invalid_argument);
    EXPECT_THROW(translator.message("m"), std::out_of_range);
    EXPECT_THROW(lang::Translator(nullptr, 0), std::invalid_argument);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "translator_test.moc"

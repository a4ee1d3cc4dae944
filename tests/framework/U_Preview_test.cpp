/*
 * Drives a modal report preview from opening to closing: paging, zoom, keyboard, printing,
 * cancelling and failures. Execute does not return until the window closes, so run() queues a
 * script that acts inside the modal event loop and then makes sure the window is closed. The
 * fixture supplies a six-page report over rows in memory, and tests that need more pages add rows
 * before opening the preview. It also counts generations and records beeps and exception messages,
 * so a test can show that something did not happen. The final two tests open the preview through
 * the print form and check that its window is released.
 */
#include "framework/C_Print_Form5.h"
#include "framework/NumEdit.h"
#include "framework/U_Preview.h"
#include "framework/currentprinter.h"
#include "framework/previewpagenumber.h"
#include "framework/previewprogress.h"
#include "formtesting.h"
#include "platform/report/band.h"
#include "platform/report/memorydatasource.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/ui/testing/recordingbeeper.h"
#include "platform/ui/testing/recordingexceptionhook.h"
#include "platform/ui/testing/scriptedprintdialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

using Zoom = report::Viewer::ZoomSetting;

constexpr int kPages = 6;
// 52 detail lines of 5 mm fill the body of a page.
constexpr int kRows = 52 * (kPages - 1) + 10;

// A small report over rows in memory, shown by real preview windows.
class PreviewTest : public testing::Test
{
protected:
    PreviewTest()
        : data(QStringList{"N"})
    {
        for (int row = 1; row <= kRows; ++row)
            data.addRow({row});
        // Passed by address, so rows that a test adds later are part of the report too.
        report.setDataSource(&data);
        report.pageSetup().marginsMm = QMarginsF(10, 10, 10, 10);
        report.pageHeader()->setHeight(10);
        report.pageHeader()->addLabel("title", "Linhas", QRectF(0, 0, 100, 5));
        report.pageFooter()->setHeight(5);
        report.pageFooter()->addSystemText("pages", report::SystemText::Kind::PageDescription,
                                           QRectF(150, 0, 40, 4));
        report.detail()->setHeight(5);
        report.detail()->addDataText("number", "N", QRectF(0, 0, 30, 4));
        // Called at the start of a generation. The counter goes up before the throw, so a failed
        // generation is counted as well.
        report.setBeforePrint([this] {
            ++generations;
            if (failGeneration)
                throw std::runtime_error("falha ao gerar");
        });
    }

    // Runs script inside the modal preview of report, then closes the window if the script
    // left it open. Returns whether the script closed it itself.
    bool run(TF_Preview& preview, const std::function<void(TF_Preview&)>& script)
    {
        // These locals are captured by reference and stay valid because Execute below does not
        // return while the window is open. start is a std::function so that it can queue itself
        // again.
        bool closedByScript = false;
        std::function<void()> start = [&] {
            // The script starts once the pages are counted.
            if (preview.Executed && preview.ppViewer1->pageCount() == 0) {
                // Tries again at a later turn of the event loop, since waiting here would hold up
                // the count. After a failed generation Executed is false, so the script starts at
                // once instead of waiting for pages that will not come.
                QTimer::singleShot(0, &preview, start);
                return;
            }
            // Focus checks and shortcuts in the scripts need an active window.
            QApplication::setActiveWindow(&preview);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&preview));
            script(preview);
            // Read before the click below, so that closing by this helper is not reported as
            // closing by the script. Without that click Execute would not return.
            closedByScript = !preview.isVisible();
            if (!closedByScript)
                preview.B_Sair->click();
        };
        // Queued before Execute, because nothing after that call runs until the window has closed;
        // the timer fires in the modal loop.
        QTimer::singleShot(0, &preview, start);
        preview.Execute(&report);
        return closedByScript;
    }
    // Uses a new window for each call. Tests that show one window twice, or connect to it
    // beforehand, use the overload above.
    bool run(const std::function<void(TF_Preview&)>& script)
    {
        TF_Preview preview;
        return run(preview, script);
    }

    static void choose(TF_Preview& preview, const QString& item)
    {
        // Looks the entry up by its caption, so callers do not depend on the order of the list. A
        // failed assertion leaves just this helper, not the calling test.
        const int index = preview.AdrockComboBox1->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        preview.AdrockComboBox1->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, so setting the index alone would
        // not reach the handler.
        emit preview.AdrockComboBox1->activated(index);
    }

    static void typePage(TF_Preview& preview, const QString& digits)
    {
        // The digits replace the box's content only while it is wholly selected, as it is after
        // entry. A caller that cannot count on this selects everything first.
        QTest::keyClicks(preview.NumEdit1, digits);
        QTest::keyClick(preview.NumEdit1, Qt::Key_Return);
    }

    // Declared before the report that reads from it, so it is destroyed after the report.
    report::MemoryDataSource data;
    report::Report report;
    // Collects the text of exceptions that reach the hook. Most tests end by checking that it
    // stayed empty.
    ui::RecordingExceptionHook hook;
    int generations = 0;
    bool failGeneration = false;
    ui::RecordingBeeper beeper;
};

TEST_F(PreviewTest, OpensMaximisedOnPageOneAndGeneratesOncePerShowing)
{
    TF_Preview preview;
    // Shows the same window twice. The second showing must generate again and start from page 1
    // and page width, so generations equals the number of the showing.
    for (int showing = 1; showing <= 2; ++showing) {
        run(preview, [&](TF_Preview& window) {
            EXPECT_TRUE(window.isModal());
            EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
            EXPECT_TRUE(window.NumEdit1->hasFocus());
            EXPECT_TRUE(window.Executed);
            EXPECT_EQ(generations, showing);
            EXPECT_EQ(window.ppViewer1->currentPage(), 1);
            EXPECT_EQ(window.NumEdit1->Value(), 1);
            EXPECT_EQ(window.L_Status->text(), "Página 1 de 6");
            EXPECT_EQ(window.AdrockComboBox1->currentText(), "Largura da Página");
            EXPECT_EQ(window.ppViewer1->zoomSetting(), Zoom::PageWidth);
            // Leaving the box for the zoom list and coming back generates nothing more.
            QTest::keyClick(window.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(window.AdrockComboBox1->hasFocus());
            QTest::keyClick(window.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
            EXPECT_TRUE(window.NumEdit1->hasFocus());
            choose(window, "Largura da Página");
            EXPECT_EQ(generations, showing);
        });
    }
    EXPECT_TRUE(hook.texts().isEmpty());
}

TEST_F(PreviewTest, ControlsCarryTheirNamesCaptionsAndHints)
{
    // Execute is not called here: the checks read the state that the constructor leaves, hence the
    // "..." in the status label.
    TF_Preview preview;
    EXPECT_EQ(preview.objectName(), "F_Preview");
    EXPECT_EQ(preview.windowTitle(), "Visualização");
    EXPECT_EQ(preview.L_Status->text(), "...");
    EXPECT_EQ(preview.Panel2->title(), "Paginação");
    EXPECT_EQ(preview.Panel3->title(), "Zoom");
    const struct
    {
        const char* name;
        const char* caption;
        const char* hint;
    } buttons[] = {
        {"B_Sair", "&Sair", "Fechar a janela"},  {"B_Imprime", "&Imprime", "Imprimir o relatório"},
        {"SpeedButton3", "", "Primeira página"}, {"SpeedButton4", "", "Página anterior"},
        {"SpeedButton5", "", "Próxima página"},  {"SpeedButton6", "", "Última página"},
    };
    for (const auto& expected : buttons) {
        auto* button = preview.findChild<QToolButton*>(expected.name);
        ASSERT_NE(button, nullptr) << expected.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(expected.caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(expected.hint));
    }
    EXPECT_EQ(preview.findChild<TNumEdit*>("NumEdit1")->toolTip(), "Ir para a página ...");
    EXPECT_EQ(preview.findChild<QComboBox*>("AdrockComboBox1")->toolTip(), "Zoom");
    for (const char* name : {"ToolBar1", "ToolButton7", "ppViewer1", "Panel1", "L_Status"})
        EXPECT_NE(preview.findChild<QWidget*>(name), nullptr) << name;

    QStringList items;
    // Joins name, caption and shortcut with colons. A separator has neither caption nor shortcut,
    // so it appears as "N1::".
    for (QAction* item : preview.findChild<QMenu*>("PopupMenu1")->actions())
        items << item->objectName() + ":" + item->text() + ":" + item->shortcut().toString();
    EXPECT_EQ(items, QStringList({"Imprime1:Imprime:Ctrl+P", "N1::", "Irparapgina1:Ir para página ...:Ctrl+G",
                                  "Zoom1:Zoom:Ctrl+Z", "N3::", "Sair1:Sair:Esc"}));
    QStringList zoom;
    for (int i = 0; i < preview.AdrockComboBox1->count(); ++i)
        zoom << preview.AdrockComboBox1->itemText(i);
    EXPECT_EQ(zoom, QStringList({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%",
                                 "75%", "100%", "150%"}));
}

TEST_F(PreviewTest, MaximisedToolBarKeepsItsGroupsAtTheirNaturalWidths)
{
    run([&](TF_Preview& preview) {
        ASSERT_TRUE(preview.windowState() & Qt::WindowMaximized);
        // Makes sure the tool bar has spare width. Without it the groups could not be stretched
        // and the check below would prove nothing.
        ASSERT_GT(preview.ToolBar1->width(), preview.ToolBar1->sizeHint().width());
        for (QGroupBox* group : {preview.Panel2, preview.Panel3})
            EXPECT_EQ(group->width(), group->sizeHint().width()) << group->objectName().toStdString();
        QComboBox* zoom = preview.AdrockComboBox1;
        QStyleOptionComboBox option;
        option.initFrom(zoom);
        // The edit field is what remains of the combo box without its frame and arrow, so each
        // caption has to fit in this part rather than in the full width.
        const QRect field = zoom->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, zoom);
        for (int i = 0; i < zoom->count(); ++i)
            EXPECT_GE(field.width(), zoom->fontMetrics().horizontalAdvance(zoom->itemText(i)))
                << zoom->itemText(i).toStdString();
    });
}

TEST_F(PreviewTest, PageBoxShowsAndTakesEveryDigitOfAFourDigitPageCount)
{
    constexpr int kLongReport = 1234;
    // The fixture already holds 270 rows, so counting goes on at 271. The total of 52 * 1233 + 10
    // = 64126 rows fills 1233 pages and starts page 1234.
    for (int row = kRows + 1; row <= 52 * (kLongReport - 1) + 10; ++row)
        data.addRow({row});
    run([&](TF_Preview& preview) {
        ASSERT_EQ(preview.ppViewer1->pageCount(), kLongReport);
        typePage(preview, "1234");
        EXPECT_EQ(preview.ppViewer1->currentPage(), 1234);
        // Typed straight after the first jump: had that jump not left the box selected, these
        // digits would be added to the old ones.
        typePage(preview, "1000");
        EXPECT_EQ(preview.ppViewer1->currentPage(), 1000);
        EXPECT_EQ(preview.NumEdit1->Value(), 1000);
        const QString shown = preview.NumEdit1->DisplayText();
        // The box shows "1.000", so a width measured for four digits alone would cut off the
        // grouped number.
        EXPECT_EQ(shown.size(), 5) << "four digits and the separator: " << shown.toStdString();
        EXPECT_GE(preview.NumEdit1->width(), preview.NumEdit1->WidthToFit(kLongReport));
    });
    EXPECT_TRUE(hook.texts().isEmpty());
}

TEST_F(PreviewTest, ZoomListChangesTheViewerAndGivesTheFocusBack)
{
    // The order of the rows matters, because the two fitted zooms leave the percentage as it was.
    // The first row still sees the initial 100, and the last sees the 75 chosen just before it.
    const struct
    {
        const char* item;
        Zoom setting;
        int percentage;
    } cases[] = {
        {"Página Inteira", Zoom::WholePage, 100},
        {"10%", Zoom::Percentage, 10},
        {"25%", Zoom::Percentage, 25},
        {"150%", Zoom::Percentage, 150},
        {"75%", Zoom::Percentage, 75},
        {"Largura da Página", Zoom::PageWidth, 75},
    };
    run([&](TF_Preview& preview) {
        for (const auto& expected : cases) {
            // Moves the focus to the zoom list first, so that finding it in the page box
            // afterwards shows that the choice gave it back.
            QTest::keyClick(preview.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
            choose(preview, QString::fromUtf8(expected.item));
            EXPECT_EQ(preview.ppViewer1->zoomSetting(), expected.setting) << expected.item;
            EXPECT_EQ(preview.ppViewer1->zoomPercentage(), expected.percentage) << expected.item;
            EXPECT_TRUE(preview.NumEdit1->hasFocus()) << expected.item;
        }
    });
}

TEST_F(PreviewTest, NormalSizeIsTheSameZoomAsOneHundredPercent)
{
    run([&](TF_Preview& preview) {
        // Goes through 50% before each of the two choices, so that both really change the scale.
        // Otherwise the second could do nothing and still match.
        choose(preview, "50%");
        choose(preview, "Tamanho Normal");
        const double normal = preview.ppViewer1->pixelsPerMm();
        const int normalRange = preview.ppViewer1->verticalScrollBar()->maximum();
        choose(preview, "50%");
        choose(preview, "100%");
        EXPECT_EQ(preview.ppViewer1->zoomSetting(), Zoom::Percentage);
        EXPECT_DOUBLE_EQ(preview.ppViewer1->pixelsPerMm(), normal);
        EXPECT_EQ(preview.ppViewer1->verticalScrollBar()->maximum(), normalRange);
    });
}

TEST_F(PreviewTest, PageBoxGoesToTheTypedPageAndFollowsTheButtons)
{
    run([&](TF_Preview& preview) {
        report::Viewer* viewer = preview.ppViewer1;
        typePage(preview, "5");
        EXPECT_EQ(viewer->currentPage(), 5);
        EXPECT_EQ(preview.NumEdit1->Value(), 5);
        EXPECT_EQ(beeper.count(), 1) << "the box refuses the Enter character itself";
        EXPECT_EQ(preview.L_Status->text(), "Página 5 de 6");

        // Clicks in sequence from page 5: next reaches 6 and then stays there, first goes to 1,
        // previous stays at 1, last goes to 6 and previous ends at 5. The box has to follow even
        // when the page does not change.
        const struct
        {
            QToolButton* button;
            int page;
        } clicks[] = {{preview.SpeedButton5, 6}, {preview.SpeedButton5, 6}, {preview.SpeedButton3, 1},
                      {preview.SpeedButton4, 1}, {preview.SpeedButton6, 6}, {preview.SpeedButton4, 5}};
        for (const auto& click : clicks) {
            click.button->click();
            EXPECT_EQ(viewer->currentPage(), click.page) << click.button->objectName().toStdString();
            EXPECT_EQ(preview.NumEdit1->Value(), click.page) << click.button->objectName().toStdString();
        }

        // Leaving the box goes to its page as Enter does.
        QTest::keyClicks(preview.NumEdit1, "2");
        QTest::keyClick(preview.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(viewer->currentPage(), 2);
    });
    EXPECT_TRUE(hook.texts().isEmpty());
}

TEST_F(PreviewTest, PagesOutsideTheDocumentGoToTheNearestAndTheBoxShowsIt)
{
    // In the rows {6, "99"} and {1, "0"} the nearest page is the one already shown. No page change
    // happens there, yet the typed number must still be replaced in the box.
    const struct
    {
        int from;
        const char* typed;
        int page;
    } cases[] = {{3, "99", 6}, {6, "99", 6}, {3, "0", 1}, {1, "0", 1}};
    run([&](TF_Preview& preview) {
        for (const auto& jump : cases) {
            preview.ppViewer1->gotoPage(jump.from);
            // The next digits must replace the page number; typed behind a 3, "99" would read as
            // 399.
            preview.NumEdit1->selectAll();
            typePage(preview, jump.typed);
            EXPECT_EQ(preview.ppViewer1->currentPage(), jump.page) << jump.from << " " << jump.typed;
            EXPECT_EQ(preview.NumEdit1->Value(), jump.page) << jump.from << " " << jump.typed;
        }
    });
    EXPECT_TRUE(hook.texts().isEmpty());
}

TEST_F(PreviewTest, PageBeyondThirtyTwoBitsReachesTheHookAndTheWindowStays)
{
    const bool closed = run([&](TF_Preview& preview) {
        preview.ppViewer1->gotoPage(3);
        // Above 2147483647, the largest 32-bit page number, so turning the value into a page
        // throws while Return is handled. The exception ends at the hook, and the viewer stays on
        // page 3.
        preview.NumEdit1->SetValue(3000000000.0L);
        QTest::keyClick(preview.NumEdit1, Qt::Key_Return);
        EXPECT_EQ(preview.ppViewer1->currentPage(), 3);
        EXPECT_EQ(beeper.count(), 0) << "the failed key goes no further";
        EXPECT_TRUE(preview.isVisible());
    });
    // False means that the script left the window open and the helper had to close it.
    EXPECT_FALSE(closed);
    EXPECT_EQ(hook.texts(), QStringList({"'3000000000' não é um número inteiro válido"}));
}

// The conversion throws rather than clamping or rounding: 2147483647 passes, one more does not,
// and 2.5 is refused instead of becoming 2 or 3.
TEST(PreviewPageNumberTest, ReadsBackOnlyThirtyTwoBitIntegers)
{
    const struct
    {
        long double value;
        int page;
    } pages[] = {{5, 5}, {0, 0}, {-3, -3}, {2147483647.0L, 2147483647}};
    for (const auto& expected : pages)
        EXPECT_EQ(framework::PreviewPageNumber::fromValue(expected.value), expected.page);
    for (long double value : {2147483648.0L, -2147483649.0L, 1e20L, 2.5L})
        EXPECT_THROW(framework::PreviewPageNumber::fromValue(value), std::invalid_argument) << double(value);
}

TEST_F(PreviewTest, PageKeysCrossPagesAtTheEdgesAndScrollWithinThem)
{
    run([&](TF_Preview& preview) {
        report::Viewer* viewer = preview.ppViewer1;
        QScrollBar* v = viewer->verticalScrollBar();
        // PageDown moves ten single steps. With a shorter range the scroll bar would clamp the
        // move and the exact values below would not hold.
        ASSERT_GT(v->maximum(), 10 * v->singleStep()) << "the page must be taller than the window";
        // Sends the keys to the page box, not to the viewer, since that is where the focus is
        // while the user reads.
        const auto key = [&](Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(preview.NumEdit1, code, modifiers);
        };

        viewer->gotoPage(3);
        // At the lower edge PageDown turns to the next page and lands at its top. PageUp from
        // there returns to the bottom of page 3, so reading continues without a gap.
        v->setValue(v->maximum());
        key(Qt::Key_PageDown);
        EXPECT_EQ(viewer->currentPage(), 4);
        EXPECT_EQ(v->value(), 0);
        EXPECT_EQ(preview.NumEdit1->Value(), 4);
        key(Qt::Key_PageUp);
        EXPECT_EQ(viewer->currentPage(), 3);
        EXPECT_EQ(v->value(), v->maximum());

        // Away from the edge the same key scrolls within the page and leaves the page number
        // alone.
        v->setValue(0);
        key(Qt::Key_PageDown);
        EXPECT_EQ(viewer->currentPage(), 3);
        EXPECT_EQ(v->value(), 10 * v->singleStep());
        key(Qt::Key_PageUp);
        EXPECT_EQ(v->value(), 0);
        key(Qt::Key_Down);
        EXPECT_EQ(v->value(), v->singleStep());
        key(Qt::Key_Up);
        // One more step up than down: the second would end below 0, and the scroll bar holds it at
        // 0.
        key(Qt::Key_Up);
        EXPECT_EQ(v->value(), 0) << "positions stay within the range";

        // Plain Home and End move within the page shown, and so does Ctrl+Shift+Home on page 3.
        // Ctrl+End and Ctrl+Home are the ones that change the page.
        key(Qt::Key_End);
        EXPECT_EQ(viewer->currentPage(), 3);
        EXPECT_EQ(v->value(), v->maximum());
        key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(viewer->currentPage(), 3);
        EXPECT_EQ(v->value(), 0);
        key(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(viewer->currentPage(), kPages);
        key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(viewer->currentPage(), kPages);
        EXPECT_EQ(v->value(), v->maximum());
        key(Qt::Key_Home);
        EXPECT_EQ(viewer->currentPage(), kPages);
        EXPECT_EQ(v->value(), 0);
        key(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(viewer->currentPage(), 1);
        EXPECT_EQ(preview.NumEdit1->Value(), 1);

        // At page width there is nothing to scroll sideways; at 150% the page is wider than the
        // window and the horizontal bar gets a range.
        choose(preview, "150%");
        QScrollBar* h = viewer->horizontalScrollBar();
        ASSERT_GT(h->maximum(), h->singleStep());
        key(Qt::Key_Right);
        EXPECT_EQ(h->value(), h->singleStep());
        key(Qt::Key_Left);
        key(Qt::Key_Left);
        EXPECT_EQ(h->value(), 0);
        EXPECT_EQ(preview.NumEdit1->Value(), 1) << "the keys type nothing into the box";
    });
    // Keys that scroll or turn pages are not passed on to the box as refused input, unlike Return,
    // which beeps once after its jump.
    EXPECT_EQ(beeper.count(), 0);
}

TEST_F(PreviewTest, EscAndAltSCloseTheWindowFromEveryControl)
{
    // Tries both ways of closing from the page box and from the zoom list, because a focused
    // control could keep the key for itself.
    const struct
    {
        bool inZoomList;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{false, Qt::Key_Escape, Qt::NoModifier},
                 {true, Qt::Key_Escape, Qt::NoModifier},
                 {false, Qt::Key_S, Qt::AltModifier},
                 {true, Qt::Key_S, Qt::AltModifier}};
    for (const auto& close : cases) {
        const bool closed = run([&](TF_Preview& preview) {
            if (close.inZoomList)
                QTest::keyClick(preview.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
            // Goes to whichever control has the focus, as a key from the user would.
            QTest::keyClick(QApplication::focusWidget(), close.key, close.modifiers);
            // A button's accelerator clicks it after its pressed look.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.isVisible(); }, 1000));
        });
        EXPECT_TRUE(closed) << close.inZoomList << " " << close.key;
    }
}

// Cancel and Esc in the progress window stop a PDF being written from the preview: the older
// file stays byte for byte, no temporary file is left, and the pages print whole afterwards.
TEST_F(PreviewTest, CancellingTheProgressWindowKeepsTheOlderFileAndLeavesNoTemporary)
{
    // Brings the report to 52 * 80 rows, exactly 80 full pages, so that writing takes long enough
    // for the progress window to let events through.
    for (int row = kRows + 1; row <= 52 * 80; ++row)
        data.addRow({row});
    QTemporaryDir dir;
    const QString file = dir.filePath("preview.pdf");
    // Without the dialog, the click on the print button writes straight to the file named below.
    report.setShowPrintDialog(false);
    report.setDevice(report::Report::Device::PdfFile);
    report.setOutputFileName(file);
    // One cancel clicks the button, the other sends Esc to the progress window itself.
    const std::function<void(framework::PreviewProgress&)> cancels[] = {
        [](framework::PreviewProgress& progress) { QTest::mouseClick(progress.B_Cancelar, Qt::LeftButton); },
        [](framework::PreviewProgress& progress) { QTest::keyClick(&progress, Qt::Key_Escape); },
    };
    for (const auto& cancel : cancels) {
        {
            // The inner block closes the file, and so flushes its text to disk, before the preview
            // tries to replace it.
            QFile older(file);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("older report");
        }
        // Keeps a copy of the label text, because the progress window no longer exists when it is
        // checked.
        QString shown;
        run([&](TF_Preview& preview) {
            // Runs at the first events the progress window lets through, half way in the pages.
            QTimer::singleShot(0, &preview, [&] {
                auto* progress = preview.findChild<framework::PreviewProgress*>();
                ASSERT_NE(progress, nullptr);
                EXPECT_TRUE(progress->isVisible());
                EXPECT_LT(progress->PB_Progresso->value(), progress->PB_Progresso->maximum());
                shown = progress->L_Progresso->text();
                cancel(*progress);
            });
            // Returns only after the writing has ended, so the timer above has to be set first.
            // Its callback runs inside this call.
            preview.B_Imprime->click();
            EXPECT_TRUE(preview.isVisible());
            EXPECT_EQ(preview.findChild<framework::PreviewProgress*>(), nullptr);
        });
        EXPECT_EQ(shown, "1 de 80 páginas gravadas");
        QFile older(file);
        ASSERT_TRUE(older.open(QIODevice::ReadOnly));
        EXPECT_EQ(older.readAll(), QByteArray("older report"));
        // Hidden files are listed too, so a temporary file whose name begins with a dot would also
        // be found.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"preview.pdf"});
    }
    // Prints the same report again without a cancel, which shows that the earlier cancels left
    // nothing behind that stops a later run.
    run([&](TF_Preview& preview) { preview.B_Imprime->click(); });
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("%PDF")) << "the pages print whole after a cancel";
    EXPECT_TRUE(hook.texts().isEmpty());
}

TEST_F(PreviewTest, PrintsThroughThePrintDialogWithTheReportsSettings)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("preview.pdf");
    ui::ScriptedPrintDialogs dialogs;
    // Answers are used up in order: the first dialog is cancelled, the second is accepted with
    // pages 2 to 3 sent to the file.
    dialogs.answer(false);
    dialogs.answer(true, [&file](QPrinter& printer) {
        printer.setOutputFileName(file);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
    });
    run([&](TF_Preview& preview) {
        preview.B_Imprime->click();
        EXPECT_FALSE(QFile::exists(file)) << "cancelled";
        // The shortcut opens the second dialog. The first was cancelled, and the window stays open
        // after both.
        QTest::keyClick(preview.NumEdit1, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(preview.isVisible());
    });
    ASSERT_EQ(dialogs.setups().size(), 2u);
    // The dialog offers a page range whose limits, 1 and 6, come from the pages already counted.
    EXPECT_TRUE(dialogs.setups().back().pageRange);
    EXPECT_EQ(dialogs.setups().back().minPage, 1);
    EXPECT_EQ(dialogs.setups().back().maxPage, kPages);
    EXPECT_GT(QFile(file).size(), 1000);
    EXPECT_EQ(generations, 1) << "printing uses the pages already counted";

    report.setShowPrintDialog(false);
    report.setDevice(report::Report::Device::PdfFile);
    const QString direct = dir.filePath("direct.pdf");
    report.setOutputFileName(direct);
    run([&](TF_Preview& preview) { preview.B_Imprime->click(); });
    // Still the two dialogs from before, so this print did not open a third.
    EXPECT_EQ(dialogs.setups().size(), 2u) << "no dialog when the report asks for none";
    EXPECT_GT(QFile(direct).size(), 1000);
    EXPECT_TRUE(hook.texts().isEmpty());
}

TEST_F(PreviewTest, PrintStartsFromThePrinterChosenInThePrintFormsSetUp)
{
    QTemporaryDir dir;
    ui::ScriptedPrintDialogs dialogs;
    // Paper, orientation and copies of the printer the print dialog opened on.
    std::vector<std::tuple<QPageSize::PageSizeId, QPageLayout::Orientation, int>> seen;
    // Queues the answer before the preview opens, since the dialog appears inside run(). The
    // callback notes the printer's settings before changing the output, so seen holds what the
    // dialog started from.
    const auto print = [&] {
        dialogs.answer(true, [&](QPrinter& printer) {
            const QPageLayout layout = printer.pageLayout();
            seen.emplace_back(layout.pageSize().id(), layout.orientation(), printer.copyCount());
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath("chosen.pdf"));
        });
        run([&](TF_Preview& preview) { preview.B_Imprime->click(); });
    };
    // Landscape on the report and portrait on the chosen printer make it visible which of the two
    // supplied the settings.
    report.pageSetup().orientation = report::PageSetup::Orientation::Landscape;
    TF_Print_Form5 form;

    print();
    // Meant for the form's own set-up dialog. The print above has used up its answer, so this one
    // is next in line.
    dialogs.answer(true, [](QPrinter& chosen) {
        chosen.setPageSize(QPageSize(QPageSize::A5));
        chosen.setPageOrientation(QPageLayout::Portrait);
        chosen.setCopyCount(3);
    });
    form.B_ConfiguraClick(&form);
    print();
    // Prints a second time to show that the choice lasts beyond one preview.
    print();
    // Drops the chosen printer, so the last print starts from the report again: A4, landscape and
    // one copy, as the first did.
    framework::CurrentPrinter::forget();
    print();

    using Seen = std::tuple<QPageSize::PageSizeId, QPageLayout::Orientation, int>;
    const std::vector<Seen> expected{{QPageSize::A4, QPageLayout::Landscape, 1},
                                     {QPageSize::A5, QPageLayout::Portrait, 3},
                                     {QPageSize::A5, QPageLayout::Portrait, 3},
                                     {QPageSize::A4, QPageLayout::Landscape, 1}};
    EXPECT_EQ(seen, expected) << "the report's own set-up until a printer is chosen, then the chosen one";
    EXPECT_GT(QFile(dir.filePath("chosen.pdf")).size(), 1000);
    EXPECT_TRUE(hook.texts().isEmpty());
}

TEST_F(PreviewTest, FailedGenerationReachesTheHookAndTheNextFocusTriesAgain)
{
    failGeneration = true;
    run([&](TF_Preview& preview) {
        // Generation fails while the window opens, so the message is already there when the script
        // starts.
        EXPECT_EQ(hook.texts(), QStringList({"falha ao gerar"}));
        EXPECT_FALSE(preview.Executed);
        EXPECT_TRUE(preview.isVisible());
        failGeneration = false;
        // Leaves the page box and comes back. Entering it generates again because Executed is
        // still false; after a success the same trip generates nothing.
        QTest::keyClick(preview.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(preview.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(preview.Executed);
        EXPECT_EQ(preview.L_Status->text(), "Página 1 de 6");
    });
    // The failed attempt and the successful one.
    EXPECT_EQ(generations, 2);
}

TEST_F(PreviewTest, ControlsUsedWhileThePagesAreCountedDoNothing)
{
    // Long enough for the count to let events through on its way.
    for (int row = 0; row < 52 * 120; ++row)
        data.addRow({row});
    // No answer is queued: a print started during the count would show up in setups().
    ui::ScriptedPrintDialogs dialogs;
    // Built here rather than in run(), so that the status signal can be connected before the count
    // begins.
    TF_Preview preview;
    int interruptions = 0;
    QObject::connect(preview.ppViewer1, &report::Viewer::statusChanged, &preview, [&](const QString& text) {
        if (!text.startsWith("Calculando"))
            return;
        // Checked later to be above 0; without it the test would pass even if the count never let
        // an event through.
        ++interruptions;
        preview.SpeedButton5->click();
        preview.SpeedButton6->click();
        preview.B_Imprime->click();
        QTest::keyClick(preview.NumEdit1, Qt::Key_PageDown);
        QTest::keyClick(preview.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        // Together with the key before it, this leaves and re-enters the page box in the middle of
        // the count, which must not start a second generation.
        QTest::keyClick(preview.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
    });
    run(preview, [&](TF_Preview& window) {
        EXPECT_GT(interruptions, 0);
        EXPECT_EQ(window.ppViewer1->currentPage(), 1);
        EXPECT_EQ(window.NumEdit1->Value(), 1);
        // 270 + 6240 = 6510 rows: 125 full pages take 6500, and the last 10 rows need page 126.
        EXPECT_EQ(window.L_Status->text(), "Página 1 de 126");
    });
    EXPECT_EQ(generations, 1);
    EXPECT_TRUE(dialogs.setups().empty());
    EXPECT_TRUE(hook.texts().isEmpty());
}

TEST_F(PreviewTest, EscWhileThePagesAreCountedClosesTheWindowAndEndsExecute)
{
    for (int row = 0; row < 52 * 120; ++row)
        data.addRow({row});
    TF_Preview preview;
    QObject::connect(preview.ppViewer1, &report::Viewer::statusChanged, &preview, [&](const QString& text) {
        if (text.startsWith("Calculando"))
            QTest::keyClick(preview.NumEdit1, Qt::Key_Escape);
    });
    // Called directly, because run() waits for counted pages and here the count is cut short. Esc
    // alone has to close the window and let this call return.
    preview.Execute(&report);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(preview.L_Status->text(), "Geração cancelada");
    EXPECT_TRUE(hook.texts().isEmpty());
}

TEST_F(PreviewTest, PrintFormPreviewShowsAModalWindowAndReleasesIt)
{
    TF_Print_Form5 form;
    // Becomes null when the window is deleted, so the checks below can tell a hidden window from a
    // released one.
    QPointer<TF_Preview> shown;
    QTimer::singleShot(0, &form, [&] {
        // The form creates the preview itself, so the script has to look it up as the active modal
        // window.
        shown = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
        ASSERT_TRUE(shown);
        QApplication::setActiveWindow(shown);
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
        EXPECT_TRUE(shown->Executed);
        EXPECT_EQ(shown->ppViewer1->report(), &report);
        // Ends the modal loop, and with it the call to Preview below.
        shown->B_Sair->click();
    });
    form.Preview(&form, &report);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(shown->ppViewer1->report(), nullptr) << "the report is let go when the preview ends";
    // The window is released by a deferred delete, which waits for an event loop. None runs here,
    // so the event is sent by hand; until then the window is hidden but still valid.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(generations, 1);
}

TEST_F(PreviewTest, PrintFormPreviewReleasesTheWindowWhenThePreviewFails)
{
    TF_Print_Form5 form;
    // A null report makes the preview throw after its window has been created, so the window must
    // be released on this path too.
    EXPECT_THROW(form.Preview(&form, nullptr), std::invalid_argument);
    QList<TF_Preview*> windows;
    // The exception leaves no pointer to the window, so it is searched for among the top-level
    // widgets, where a hidden window is listed as well.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<TF_Preview*>(widget))
            windows << preview;
    // Exactly one: the window of the failed preview, still waiting for its deferred delete, and
    // none left over from earlier tests.
    ASSERT_EQ(windows.size(), 1);
    QPointer<TF_Preview> failed = windows.front();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(failed.isNull());
}

} // namespace

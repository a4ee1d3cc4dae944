/*
 * Tests the text search of the report preview with real TF_Preview windows over a report of
 * several pages. Showing the preview blocks until it is closed, so run queues each test's script
 * beforehand and it executes inside the modal loop. A script types into the search box or sends
 * keys, waits until the search is complete and then reads the occurrence shown, the page and the
 * status line. The language test stands apart: it builds its own preview, never shows it and only
 * compares texts.
 */
#include "framework/NumEdit.h"
#include "framework/U_Preview.h"
#include "framework/languagesource.h"
#include "framework/previewfind.h"
#include "platform/lang/dispatcher.h"
#include "platform/report/band.h"
#include "platform/report/generator.h"
#include "platform/report/memorydatasource.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/report/viewersearch.h"
#include "platform/ui/testing/recordingexceptionhook.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// 52 detail lines of 5 mm fill a page: rows 1-52 on page 1, ..., 261-270 on page 6.
constexpr int kRows = 270;

// A six-page report of numbered box labels ("Etiqueta 1" to "Etiqueta 270") shown by real
// preview windows.
class PreviewFindTest : public testing::Test
{
protected:
    PreviewFindTest()
        : data(QStringList{"N", "ETIQUETA"})
    {
        for (int row = 1; row <= kRows; ++row)
            data.addRow({row, QStringLiteral("Etiqueta %1").arg(row)});
        report.setDataSource(&data);
        report.pageSetup().marginsMm = QMarginsF(10, 10, 10, 10);
        report.pageHeader()->setHeight(10);
        // The title is in the page header, so it is printed, and found, once on each page.
        report.pageHeader()->addLabel("title", "Conferência de Expedição", QRectF(0, 0, 100, 5));
        report.pageFooter()->setHeight(5);
        report.pageFooter()->addSystemText("pages", report::SystemText::Kind::PageDescription,
                                           QRectF(150, 0, 40, 4));
        report.detail()->setHeight(5);
        report.detail()->addDataText("number", "N", QRectF(0, 0, 30, 4));
        report.detail()->addDataText("label", "ETIQUETA", QRectF(120, 0, 50, 4));
    }

    // Runs script inside the modal preview once its pages are counted, then closes it.
    void run(const std::function<void(TF_Preview&)>& script)
    {
        TF_Preview preview;
        // The function queues itself again by reference. That works because it lives in run's own
        // frame, which stays in place until Execute returns.
        std::function<void()> start = [&] {
            // The pages are counted while the event loop runs. Waiting in a loop here would block
            // that, so the check is put back in the queue instead.
            if (preview.ppViewer1->pageCount() == 0) {
                QTimer::singleShot(0, &preview, start);
                return;
            }
            QApplication::setActiveWindow(&preview);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&preview));
            // A failed ASSERT in a script leaves only the script. Control comes back here and the
            // window is still closed, so the modal loop ends.
            script(preview);
            // The script may have closed the window itself, as the Escape test does.
            if (preview.isVisible())
                preview.B_Sair->click();
        };
        // Has to be queued before Execute, which does not return until the preview closes.
        QTimer::singleShot(0, &preview, start);
        preview.Execute(&report);
    }

    static report::ViewerSearch& search(TF_Preview& preview) { return *preview.Localizar->Localizador; }

    static bool waitUntilComplete(TF_Preview& preview)
    {
        // Handles events while it waits, so the search can go on, and returns as soon as it is
        // complete or after 30 seconds.
        return QTest::qWaitFor([&] { return search(preview).isComplete(); }, 30000);
    }

    // Page (1-based) and the whole text of the occurrence shown.
    static std::pair<int, QString> shown(TF_Preview& preview)
    {
        const report::FoundText& found = preview.ppViewer1->shownFound();
        // Page 0 stands for "nothing shown"; real pages start at 1 because the stored index is
        // raised by one below.
        if (!found.isValid())
            return {0, QString()};
        const report::Page page = preview.ppViewer1->generator()->page(found.page);
        return {found.page + 1, page.text(page.primitives().at(size_t(found.primitive)))};
    }

    // Declared before the report, which points to it, and so destroyed after it.
    report::MemoryDataSource data;
    report::Report report;
    ui::RecordingExceptionHook hook;
};

TEST_F(PreviewFindTest, FindsALabelOnTheLastPageThenTheNextAndPreviousInOrder)
{
    run([&](TF_Preview& preview) {
        // The shortcut is sent to the window, not to the box, to show that it brings the focus
        // there.
        QTest::keyClick(&preview, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(preview.EditLocalizar->hasFocus());
        QTest::keyClicks(preview.EditLocalizar, "ETIQUETA 265");
        ASSERT_TRUE(waitUntilComplete(preview));
        EXPECT_EQ(shown(preview), std::make_pair(6, QStringLiteral("Etiqueta 265")));
        EXPECT_EQ(preview.ppViewer1->currentPage(), 6);
        EXPECT_EQ(preview.NumEdit1->Value(), 6);
        EXPECT_TRUE(preview.ppViewer1->viewport()->rect().contains(preview.ppViewer1->foundRect()));
        EXPECT_EQ(preview.L_Status->text(), "Página 6 de 6  -  Ocorrência 1 de 1");

        // From page 6 on, "ta 26" is found on page 6 (261-269), then page 1 (26) and page 5 (260);
        // in the report's order 26 comes first.
        preview.EditLocalizar->selectAll();
        // The old text is selected, so the first key typed replaces it. The search starts again
        // from page 6, the page now shown.
        QTest::keyClicks(preview.EditLocalizar, "ta 26");
        ASSERT_TRUE(waitUntilComplete(preview));
        EXPECT_EQ(shown(preview), std::make_pair(6, QStringLiteral("Etiqueta 261")));
        // The eleven hits are 26, 260 and the nine from 261 to 269. Counted in the report's order,
        // 261 is the third, although it is the first one shown.
        EXPECT_EQ(preview.L_Status->text(), "Página 6 de 6  -  Ocorrência 3 de 11");
        // Each step starts from where the one before ended. F3 and Return go forward, and with
        // Shift they go back; going back from the first occurrence wraps to the eleventh, and
        // going forward from there returns to the first.
        const struct
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int page;
            const char* text;
            const char* status;
        } steps[] = {
            {Qt::Key_F3, Qt::NoModifier, 6, "Etiqueta 262", "Página 6 de 6  -  Ocorrência 4 de 11"},
            {Qt::Key_F3, Qt::ShiftModifier, 6, "Etiqueta 261", "Página 6 de 6  -  Ocorrência 3 de 11"},
            {Qt::Key_F3, Qt::ShiftModifier, 5, "Etiqueta 260", "Página 5 de 6  -  Ocorrência 2 de 11"},
            {Qt::Key_F3, Qt::ShiftModifier, 1, "Etiqueta 26", "Página 1 de 6  -  Ocorrência 1 de 11"},
            {Qt::Key_F3, Qt::ShiftModifier, 6, "Etiqueta 269", "Página 6 de 6  -  Ocorrência 11 de 11"},
            {Qt::Key_F3, Qt::NoModifier, 1, "Etiqueta 26", "Página 1 de 6  -  Ocorrência 1 de 11"},
            {Qt::Key_Return, Qt::NoModifier, 5, "Etiqueta 260", "Página 5 de 6  -  Ocorrência 2 de 11"},
            {Qt::Key_Return, Qt::ShiftModifier, 1, "Etiqueta 26", "Página 1 de 6  -  Ocorrência 1 de 11"},
        };
        for (const auto& step : steps) {
            QTest::keyClick(preview.EditLocalizar, step.key, step.modifiers);
            EXPECT_EQ(shown(preview), std::make_pair(step.page, QString::fromUtf8(step.text))) << step.text;
            EXPECT_EQ(preview.L_Status->text(), QString::fromUtf8(step.status)) << step.text;
        }
        // The buttons do what the keys do, also with the focus in the page box.
        preview.NumEdit1->setFocus();
        // The steps ended at "Etiqueta 26", the first occurrence, so next gives 260, F3 gives 261
        // and previous returns to 260.
        preview.Localizar->B_LocalizarProxima->click();
        EXPECT_EQ(shown(preview).second, "Etiqueta 260");
        QTest::keyClick(preview.NumEdit1, Qt::Key_F3);
        EXPECT_EQ(shown(preview).second, "Etiqueta 261");
        preview.Localizar->B_LocalizarAnterior->click();
        EXPECT_EQ(shown(preview).second, "Etiqueta 260");
    });
    // Checked after run, so an error raised while the window closes counts too.
    EXPECT_TRUE(hook.texts().isEmpty());
}

TEST_F(PreviewFindTest, CaseAndAccentsAreIgnoredAndAMissingTextIsSaidSo)
{
    run([&](TF_Preview& preview) {
        QTest::keyClicks(preview.EditLocalizar, "CONFERENCIA DE EXPEDICAO");
        ASSERT_TRUE(waitUntilComplete(preview));
        EXPECT_EQ(search(preview).foundCount(), 6) << "once a page";
        EXPECT_EQ(shown(preview).second, "Conferência de Expedição");

        preview.EditLocalizar->clear();
        // Emptying the box drops the occurrence shown, and the status line goes back to the page
        // alone.
        EXPECT_FALSE(preview.ppViewer1->shownFound().isValid());
        EXPECT_EQ(preview.L_Status->text(), "Página 1 de 6");
        QTest::keyClicks(preview.EditLocalizar, "Etiqueta 999");
        ASSERT_TRUE(waitUntilComplete(preview));
        EXPECT_EQ(preview.L_Status->text(), "Página 1 de 6  -  Texto não encontrado");
        // With nothing found there is nowhere to go, so the key must leave the page as it is.
        QTest::keyClick(preview.EditLocalizar, Qt::Key_F3);
        EXPECT_EQ(preview.ppViewer1->currentPage(), 1);
    });
}

TEST_F(PreviewFindTest, ClosingTheWindowStopsTheSearch)
{
    // At 52 rows a page, 20000 rows make about 385 pages, enough for the search to be still
    // running when Escape is pressed.
    for (int row = kRows + 1; row <= 20000; ++row)
        data.addRow({row, QStringLiteral("Etiqueta %1").arg(row)});
    report::ViewerSearch* walking = nullptr;
    run([&](TF_Preview& preview) {
        // The text occurs nowhere, so no early hit can end the search.
        QTest::keyClicks(preview.EditLocalizar, "nada disso");
        ASSERT_TRUE(search(preview).isSearching());
        walking = &search(preview);
        QTest::keyClick(&preview, Qt::Key_Escape);
        EXPECT_FALSE(preview.isVisible());
        // Escape only hides the window. The preview object lives until run returns, so the pointer
        // can still be used here, but not after run.
        EXPECT_FALSE(walking->isSearching());
    });
}

// The preview's own texts are Portuguese in every language; the find's texts are as well, so
// the window never mixes two languages.
TEST(PreviewFindLanguageTest, FindTextsStayPortugueseLikeThePreviewsOwnInEveryLanguage)
{
    lang::Dispatcher dispatcher({"Portuguese", "Spanish", "English"});
    // The dispatcher is set for the whole program, so it is taken out again at the end, before
    // this local object is destroyed.
    framework::LanguageSource::setDispatcher(&dispatcher);
    TF_Preview preview;
    // One preview goes through all the switches, so its texts have to withstand a change of
    // language after the window was built.
    for (const int language : {2, 3, 1}) {
        SCOPED_TRACE(language);
        dispatcher.setActiveLanguage(language);
        EXPECT_EQ(preview.B_Sair->text(), QStringLiteral("&Sair"));
        EXPECT_EQ(preview.findChild<QGroupBox*>("PanelLocalizar")->title(), QStringLiteral("Localizar"));
        EXPECT_EQ(preview.findChild<QLineEdit*>("EditLocalizar")->toolTip(),
                  QStringLiteral(
                      "Localizar um texto nas páginas do relatório (Ctrl+F; F3 próxima, Shift+F3 anterior)"));
        EXPECT_EQ(preview.findChild<QToolButton*>("B_LocalizarProxima")->toolTip(),
                  QStringLiteral("Próxima ocorrência (F3)"));
        EXPECT_EQ(preview.findChild<QToolButton*>("B_LocalizarAnterior")->toolTip(),
                  QStringLiteral("Ocorrência anterior (Shift+F3)"));
    }
    framework::LanguageSource::setDispatcher(nullptr);
}

} // namespace

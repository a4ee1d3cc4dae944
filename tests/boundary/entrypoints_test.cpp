/*
 * Checks the loaded plug-in from the host's side: which symbols it exports, which objects it
 * creates and frees, and when its report window opens. A typical test loads the library, binds it
 * with DBSync, sets the fake local clock relative to the server's and calls openReport, which
 * records a modal window and closes it. Windows are kept as QPointer, so a null entry shows that
 * the window was destroyed. LibExit frees the shared objects, but a modeless report window stays
 * until the library is unloaded.
 */
#include "hostfixture.h"

#include "platform/db/connection.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <dlfcn.h>

namespace {

const QString clockMessage = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
// The order matters, as it is compared with both creation and release. The first five are widgets
// and the last is not, which is why the visibility check stops after five.
const QStringList sharedObjects = {QStringLiteral("F_PesquisaGlobal"),
                                   QStringLiteral("F_PesquisaGlobal2"),
                                   QStringLiteral("F_PesquisaGlobal5"),
                                   QStringLiteral("F_PesquisaGlobal5Report"),
                                   QStringLiteral("F_Erro"),
                                   QStringLiteral("DataModule_Library")};

class EntryPointsTest : public HostFixture
{
protected:
    // Runs the report entry; a modal window that opens is recorded and closed at once.
    void openReport(std::uint32_t modalSlot)
    {
        // Polls: the window's construction already processes pending events once.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [this, &closer] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // Recorded before the reject, because the entry frees the window before it returns
                // and the pointer could no longer be taken.
                m_modalWindows << dialog;
                dialog->reject();
                closer.stop();
            }
        });
        closer.start(0);
        // With a modal window this call returns after the timer has rejected it; a modeless one
        // lets it return at once.
        m_plugin->Ex_F_RConferenciaExpedicaoRastreio(0, modalSlot);
        QApplication::processEvents();
    }

    QList<QPointer<QDialog>> reportWindows() const
    {
        // Needs a loaded plug-in, since the search starts at the module's main window. Freed
        // windows are no longer children and drop out of the result.
        QList<QPointer<QDialog>> windows;
        for (auto* window : moduleMainWindow()->findChildren<QDialog*>(
                 QStringLiteral("F_RConferenciaExpedicaoRastreio"), Qt::FindDirectChildrenOnly))
            windows << window;
        return windows;
    }

    QList<QPointer<QDialog>> m_modalWindows;
};

TEST_F(EntryPointsTest, ExportsOnlyTheThreeEntries)
{
    loadPlugin();
    // Plugin resolves the three by name; nothing of ours leaks out beside them.
    void* library = dlopen(VEN118_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD yields a handle just for a library already in the process, so the symbols are
    // looked up in the copy that Plugin opened.
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(dlsym(library, "LibInit"), nullptr);
    // Mangled C++ names, for LibInit() and ShowReportForm(QDialog*, bool): hiding the plain name
    // alone would not be enough.
    EXPECT_EQ(dlsym(library, "_Z7LibInitv"), nullptr);
    EXPECT_EQ(dlsym(library, "_Z14ShowReportFormP7QDialogb"), nullptr);
    // Gives back the reference taken by dlopen; otherwise the library would stay loaded and the
    // check in unloadPlugin would fail.
    dlclose(library);
}

TEST_F(EntryPointsTest, StartUpCreatesTheSharedObjectsInOrderAndReleaseFreesThemInOrder)
{
    loadPlugin();
    QWidget* main = moduleMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->isVisible());

    QStringList created;
    // Qt lists children in the order they were added, so filtering by name gives the order of
    // creation.
    for (QObject* child : main->children())
        if (sharedObjects.contains(child->objectName()))
            created << child->objectName();
    EXPECT_EQ(created, sharedObjects);
    for (const QString& name : sharedObjects.mid(0, 5))
        EXPECT_FALSE(qobject_cast<QWidget*>(moduleObject(name))->isVisible()) << name.toStdString();

    QStringList freed;
    for (const QString& name : sharedObjects)
        QObject::connect(moduleObject(name), &QObject::destroyed, [&freed, name] { freed << name; });
    m_plugin->LibExit();
    EXPECT_EQ(freed, sharedObjects);
    EXPECT_FALSE(database1()) << "no database connection is left behind";

    // A second release finds nothing left to free and leaves the recorded list as it was.
    m_plugin->LibExit();
    EXPECT_EQ(freed, sharedObjects);
}

TEST_F(EntryPointsTest, ReleaseWithoutBindingTouchesNoConnection)
{
    loadPlugin();
    ASSERT_NE(database1(), nullptr);
    // Loading creates the connection object but does not open it; the release is tried from that
    // state.
    EXPECT_FALSE(database1()->isConnected());
    m_plugin->LibExit();
    EXPECT_EQ(hostValue(QStringLiteral("select count(*) from norva.norva_session")), QStringLiteral("0"));
}

struct ClockCase
{
    const char* name;
    // Local clock minus server clock, so a negative value means the local clock is behind.
    qint64 localOffsetSeconds;
    // The low byte decides: 2 is modal, while 0x100 has a low byte of 0 and opens a modeless
    // window.
    std::uint32_t modalSlot;
    bool opensModal;
    bool showsMessage;
};

class ClockCheckTest : public EntryPointsTest, public testing::WithParamInterface<ClockCase>
{};

TEST_P(ClockCheckTest, ModalReportOpensOnlyWithinThreeHoursOfTheServer)
{
    const ClockCase& c = GetParam();
    loadPlugin();
    m_plugin->DBSync(0, m_host.handle(), 0);
    // The server time is fixed, which makes the limits exact to the second. An offset of 3 * 3600
    // + 1 puts the local clock at 15:00:01 against 12:00:00.
    m_clock.set(serverTime().addSecs(c.localOffsetSeconds));

    openReport(c.modalSlot);

    EXPECT_EQ(m_modalWindows.size(), c.opensModal ? 1 : 0);
    EXPECT_EQ(m_boxes.texts(), c.showsMessage ? QStringList{clockMessage} : QStringList());
    if (c.showsMessage) {
        EXPECT_EQ(m_boxes.messages().front().icon, ui::Icon::Warning);
    }
    for (const auto& window : m_modalWindows)
        EXPECT_TRUE(window.isNull()) << "a modal window is freed by its own call";
    // The 0x100 case is left out, because its modeless window is still open at this point.
    if (c.modalSlot & 0xFF) {
        EXPECT_TRUE(reportWindows().isEmpty());
    }
}

// The limit is inclusive: 10800 seconds either way opens the window, 10801 does not. The flag 2 is
// paired with a refused clock, since the warning appears on the modal path alone and so proves
// which path was taken.
INSTANTIATE_TEST_SUITE_P(
    Clocks, ClockCheckTest,
    testing::Values(ClockCase{"LocalExactlyThreeHoursBehind", -3 * 3600, 1, true, false},
                    ClockCase{"LocalExactlyThreeHoursAhead", 3 * 3600, 1, true, false},
                    ClockCase{"LocalOneSecondTooFarBehind", -3 * 3600 - 1, 1, false, true},
                    ClockCase{"LocalOneSecondTooFarAhead", 3 * 3600 + 1, 1, false, true},
                    ClockCase{"ModalFlagTwoIsModal", 3 * 3600 + 1, 2, false, true},
                    ClockCase{"OnlyTheLowByteCounts", 0, 0x100, false, false}),
    [](const testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST_F(EntryPointsTest, ModelessReportOpensWhateverTheClocksSay)
{
    loadPlugin();
    m_plugin->DBSync(0, m_host.handle(), 0);
    m_clock.set(serverTime().addSecs(10 * 3600));

    openReport(0);

    EXPECT_TRUE(m_boxes.texts().isEmpty());
    EXPECT_TRUE(m_modalWindows.isEmpty());
    const auto windows = reportWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.front()->isVisible());
    EXPECT_EQ(windows.front()->windowTitle(),
              QStringLiteral("VEN118 - Conferência de Expedição (Hospitalar)"));

    m_plugin->LibExit();
    EXPECT_FALSE(windows.front().isNull()) << "a modeless window lives until the unload";
    unloadPlugin();
    // The QPointer was cleared when the window was destroyed, so it can be read after the library
    // is gone.
    EXPECT_TRUE(windows.front().isNull());
}

TEST_F(EntryPointsTest, TwoModalCallsCreateTwoWindowsEachFreedByItsCall)
{
    loadPlugin();
    m_plugin->DBSync(0, m_host.handle(), 0);

    openReport(1);
    openReport(1);

    ASSERT_EQ(m_modalWindows.size(), 2);
    EXPECT_TRUE(m_modalWindows[0].isNull());
    EXPECT_TRUE(m_modalWindows[1].isNull());
    EXPECT_TRUE(reportWindows().isEmpty());
}

TEST_F(EntryPointsTest, ReportBeforeBindingLogsOnByItself)
{
    loadPlugin();
    openReport(1);

    ASSERT_EQ(m_modalWindows.size(), 1);
    // No DBSync came first, so the module opened a connection of its own: connected, but not
    // adopted.
    ASSERT_NE(database1(), nullptr);
    EXPECT_TRUE(database1()->isConnected());
    EXPECT_FALSE(database1()->isAdopted());
}

TEST_F(EntryPointsTest, ServerClockFailureLeavesTheWindowWithTheModule)
{
    // An installation whose database client is missing: the server clock cannot be read.
    const QString settingsPath = m_dir.filePath(QStringLiteral("oracle.ini"));
    QFile settings(settingsPath);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[database]\ndriver=ORACLE\nserver_name=NORVA\n");
    settings.close();
    // Replaces the path set by SetUp and must come before the load. The host's connection is
    // already open and keeps its own settings.
    qputenv("VEN118_SETTINGS", settingsPath.toLocal8Bit());
    loadPlugin();

    EXPECT_THROW(m_plugin->Ex_F_RConferenciaExpedicaoRastreio(0, 1), std::exception);
    const auto windows = reportWindows();
    ASSERT_EQ(windows.size(), 1);
    // The window was created before the clock was read, so the exception leaves it behind, hidden
    // and still owned by the main window.
    EXPECT_FALSE(windows.front()->isVisible());
    EXPECT_TRUE(m_boxes.texts().isEmpty());
}

} // namespace

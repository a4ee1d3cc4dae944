#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QKeySequence;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TNumEdit;

namespace framework {
class PreviewFind;
}

namespace report {
class Report;
class Viewer;
} // namespace report

// The module's on-screen viewer of a report: shows it maximised and modal with page
// navigation, a go-to-page box, a zoom list, a status line and printing. One window serves one
// run: Run creates it, calls Execute once and releases it.
class TF_Preview : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    QWidget* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QFrame* ToolButton7;
    QGroupBox* Panel2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    TNumEdit* NumEdit1;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QGroupBox* Panel3;
    QComboBox* AdrockComboBox1;
    report::Viewer* ppViewer1;
    // Finding a text in the pages: the "Localizar" group, Ctrl+F, F3 and Shift+F3.
    framework::PreviewFind* Localizar;
    QGroupBox* PanelLocalizar;
    QLineEdit* EditLocalizar;
    QFrame* Panel1;
    QLabel* L_Status;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* N1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* N3;
    QAction* Sair1;

    // The report has been generated into the viewer during the current showing.
    bool Executed = false;

    // Shows Report (prepared by the caller, not owned) in a new window owned by owner, modally,
    // and releases the window when it closes, also when Execute fails (the failure then goes on
    // to the caller). held, when given, points at the window while it runs.
    static void Run(QWidget* owner, report::Report* Report, TF_Preview** held = nullptr);

    // Shows Report (prepared by the caller, not owned) modally until the window closes.
    // Failures of generation and printing go to the exception hook while the window stays.
    void Execute(report::Report* Report);

    void FormShow(QObject* sender);
    // First focus of a showing: generates the report into the viewer.
    void NumEdit1Enter(QObject* sender);
    // Goes to the page the box holds; a value that is no 32-bit integer fails.
    void NumEdit1Exit(QObject* sender);
    // The viewer's keys while the box has the focus; true when the key was one of them.
    bool NumEdit1KeyDown(QObject* sender, QKeyEvent* key);
    void AdrockComboBox1Change(QObject* sender);
    void ppViewer1PageChange(QObject* sender);
    // The viewer's status, and the find's when a text is being looked for.
    void ppViewer1StatusChange(QObject* sender);
    void B_ImprimeClick(QObject* sender);
    void B_SairClick(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpToolBar();
    void setUpPageBox();
    void setUpZoomBox();
    void setUpStatusLine();
    void layOut();
    void setUpMenu();
    QAction* addMenuItem(const QString& name, const QString& caption, const QKeySequence& shortcut);
    void connectControls();
    void fitPageBox();
};

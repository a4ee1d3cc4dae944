#pragma once

#include <QObject>
#include <QString>

#include <exception>

class QAction;
class QGroupBox;
class QLineEdit;
class QToolButton;

namespace report {
class Viewer;
class ViewerSearch;
} // namespace report

namespace framework {

// The preview's find: the "Localizar" group of its tool bar (a text box and previous / next
// buttons), Ctrl+F, F3 and Shift+F3 on the window, and the search of the viewer's pages
// behind them. Its texts are Portuguese in every language, as are the preview's own.
class PreviewFind : public QObject
{
    Q_OBJECT

public:
    // Builds the group (not yet placed) and the window's shortcuts; window owns everything.
    PreviewFind(QWidget* window, report::Viewer* viewer);

    QGroupBox* PanelLocalizar;
    QLineEdit* EditLocalizar;
    QToolButton* B_LocalizarAnterior;
    QToolButton* B_LocalizarProxima;
    QAction* Localizar1;
    QAction* LocalizarProxima1;
    QAction* LocalizarAnterior1;
    report::ViewerSearch* Localizador;

    // What the search has to say for the status line; empty while there is no search.
    QString statusText() const;
    // Stops the walk through the pages; the text stays.
    void stop();

signals:
    void statusChanged();

private:
    void connectControls(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace framework

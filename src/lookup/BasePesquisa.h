#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QToolButton;
class QVBoxLayout;
class TGradePesquisa;
class TMapaTeclas;
class TModeloConsulta;

namespace db {
class Query;
}

// What every lookup window has: the title, the white tool bar with "&OK" and
// "&Cancela", the query bound to "Data_Base", the read-only grid below everything else
// and the key tables. Each generation adds its condition panel and behaviour.
class TBasePesquisa : public QDialog
{
    Q_OBJECT

public:
    // The dialog's query; opened while the window shows, closed when Open returns.
    db::Query& Query() const { return *m_query; }
    TGradePesquisa* Grade() const { return m_grade; }

protected:
    // modelo: the grid's model, made a child of the window; null for a plain one.
    TBasePesquisa(QWidget* owner, const QString& nome, TModeloConsulta* modelo = nullptr);
    ~TBasePesquisa() override;

    QToolButton* AdicionaBotao(const char* nome, const QString& texto, const QString& dica = QString());
    // A menu entry whose action runs through the guard.
    QAction* CriaAcao(const char* nome, const QString& texto, std::function<void()> acao);
    // Puts the condition panel between the tool bar and the grid.
    void InserePainel(QWidget* painel);

    // The search entries of a generation: the one on F3 and the one run by Return in the
    // search area, which then gives the grid the focus.
    struct TBusca
    {
        const char* nome;
        QString texto;
        const char* nomeEnter;
        QString textoEnter;
    };
    // The grid's menu ("OK1", "Cancela1" and busca's F3 entry) and the keys, once every control
    // exists: Return, Esc and F3 anywhere in escopo click B_OK, click B_Cancela and run acao;
    // Return in campo runs busca's Enter entry. Gives the F3 entry.
    QAction* LigaAcoes(QWidget* escopo, QWidget* campo, const TBusca& busca,
                       const std::function<void()>& acao);
    // Shows the window modally and gives the value of column coluna (0-based) of the row
    // confirmed, after confirmado has seen it; null when cancelled. Closes the query
    // afterwards, also on failure.
    QVariant Executa(int coluna, const std::function<void()>& confirmado = {});

    // Centres the window over the one that opened it, the active window, kept on its screen;
    // over the screen when no other window is active.
    void CentraSobreQuemAbriu();
    // Closes the query and empties the grid.
    void FechaConsulta();
    // Reopens the rows ordered by the column at grid position coluna, ascending; false, with
    // nothing done, without rows or such a column.
    bool OrdenaPelaColuna(int coluna);
    // Value of column coluna (0-based) of the grid's data set at its current row; null
    // when no row is shown.
    QVariant ValorAtual(int coluna) const;

    QVBoxLayout* m_layout;
    QWidget* m_barra;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    std::unique_ptr<db::Query> m_query;
    TModeloConsulta* m_modelo;
    TGradePesquisa* m_grade;
    TMapaTeclas* m_teclas;
};

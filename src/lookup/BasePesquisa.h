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
    db::Query &Query() const { return *m_query; }
    TGradePesquisa *Grade() const { return m_grade; }

protected:
    // modelo: the grid's model, made a child of the window; null for a plain one.
    TBasePesquisa(QWidget *owner, const QString &nome, TModeloConsulta *modelo = nullptr);
    ~TBasePesquisa() override;

    QToolButton *AdicionaBotao(const char *nome, const QString &texto, const QString &dica = QString());
    // A menu entry whose action runs through the guard.
    QAction *CriaAcao(const char *nome, const QString &texto, std::function<void()> acao);
    // Puts the condition panel between the tool bar and the grid.
    void InserePainel(QWidget *painel);

    // Closes the query and empties the grid.
    void FechaConsulta();
    // Value of column coluna (0-based) of the grid's data set at its current row; null
    // when no row is shown.
    QVariant ValorAtual(int coluna) const;

    QVBoxLayout *m_layout;
    QWidget *m_barra;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    std::unique_ptr<db::Query> m_query;
    TModeloConsulta *m_modelo;
    TGradePesquisa *m_grade;
    TMapaTeclas *m_teclas;
};

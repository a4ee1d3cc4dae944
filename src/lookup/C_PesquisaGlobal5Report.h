#pragma once

#include "lookup/BasePesquisa.h"
#include "lookup/PesquisaEstilo.h"

#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QCheckBox;
class TModeloSelecao;
class TPainelPesquisa;

namespace db {
class LocalCopy;
}

// What the caller of the multi-select lookup fills before each Open.
struct TParametrosPesquisa
{
    QString Sql;
    // 1-based, among the data columns (SEL not counted).
    QVariant ResultField = 1;
    // 1-based, among the data columns (SEL and the active flag not counted).
    QVariant DefaultField = 2;
    // 1-based in "Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>".
    QVariant DefaultOperator = 3;
    // Active-flag column; found as ATIVO when empty and the statement mentions it.
    QString nomeCampoAtivo;
    // Carried only: this dialog always shows its condition panel.
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

// Multi-select lookup for report filters: rows marked in a check-box column (marks kept
// in a local copy, never written back) and an optional filter on an active flag.
class TF_PesquisaGlobal5Report : public TBasePesquisa
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5Report(QWidget* owner = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    // Puts every parameter back to its default.
    void LimpaParametros();
    // Shows the rows of parametrosPesquisa.Sql and gives the result column, as text, of
    // the picked rows: the marked ones in multi-select mode (an empty list when none),
    // else the current one. Nothing when cancelled. Its own failures are absorbed: the
    // parameters are reset and the list built so far, or nothing, comes back.
    std::optional<QStringList> Open();

    // The search over the freshly wrapped statement, with the active filter; one row
    // confirms at once, two or more end it with the silent abort.
    void Localizar();
    void SelecionaTodos();
    void DesmarcaTodos();
    void InverteSelecao();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* CriaPainelAtivo();
    void CriaPainelSelecao();
    void PintaGrade();
    void MontaConsulta(const QStringList& linhas);
    void LigaColunas();
    void PreencheEscolhidos(QStringList& lista);
    void AjustaGrade();
    void AplicaUmaLinha();
    void MarcaTodas(qint64 (*novo)(qint64));
    void Confirma();

    std::unique_ptr<db::LocalCopy> m_copia;
    TModeloSelecao* m_selecao;
    QToolButton* B_Localizar;
    TPainelPesquisa* m_painel;
    QWidget* Panel_Ativo;
    QCheckBox* CK_Ativos;
    QCheckBox* CK_Inativos;
    QWidget* Panel_Selecao;
    QAction* m_localizarF3;
    bool m_filtroAtivo = false;
    // First data position hidden, and whether the shown columns fill the grid's width.
    int m_primeiraOculta = 11;
    bool m_preenche = true;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

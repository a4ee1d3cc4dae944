#pragma once

#include "platform/report/displayformat.h"
#include "platform/report/report.h"
#include "reports/LayoutBandas.h"

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

namespace report {
class DataText;
class Group;
class Label;
class Picture;
} // namespace report

// One column of the detail line: heading, field, left edge and width in millimetres.
struct LayoutColuna
{
    QString titulo;
    QString campo;
    double esquerda = 0.0;
    double largura = 0.0;
    Qt::Alignment alinhamento = Qt::AlignLeft;
};

// What sets the two VEN118 layouts apart: names, header measures and detail columns.
struct LayoutDefinicao
{
    QString nome; // the report's objectName
    QString sufixo; // ends the objectName of each of its components
    QString titulo; // layout name printed in the header
    QString bandaCabecalhoNota;
    QString bandaCabecalhoProduto;
    QString bandaDetalhe;
    QString bandaTotalProduto;
    QString bandaTotalNota;
    double larguraValorEsquerda = 0.0;
    double fimRotuloMeio = 0.0;
    double inicioValorMeio = 0.0;
    std::vector<LayoutColuna> colunas;
};

// A VEN118 shipping traceability layout: A4 landscape, logo and filter summary in the page
// header, invoice and product groups with their totals, grand totals, and a footer with
// the user, the print time and the page count. Its band handlers share one LayoutBandas.
class LayoutConferencia : public report::Report
{
    Q_OBJECT
public:
    enum class Filtro { Empresa, Periodo, Cliente, Etiqueta, Romaneio, Nota, Produto };
    using CarregadorLogo = std::function<std::unique_ptr<QImage>()>;

    // bandas outlives the layout; the other layout may share it.
    LayoutConferencia(const LayoutDefinicao& definicao, LayoutBandas& bandas, QObject* parent);

    // The filter summary's value texts, written by the run flow.
    void setFiltro(Filtro filtro, const QString& texto);
    QString filtro(Filtro filtro) const;
    // The caption printed before a filter's value ("Empresa:", ..., "Etiqueta").
    static QString rotuloFiltro(Filtro filtro);
    // The title and layout name of the page header.
    static QString titulo();
    const QString& nomeLayout() const { return m_nomeLayout; }
    // Whether campo is a weight, printed with three decimals and a thousands separator; other
    // numbers print as they are.
    static bool ehPeso(const QString& campo);
    // The detail line's columns, left to right.
    const std::vector<LayoutColuna>& colunas() const { return m_colunas; }

    // Takes what a run gave `original`, a layout of the same kind: the filter summary, the
    // format settings and the logo already fetched, so this one prints the same pages.
    void copiaDe(const LayoutConferencia& original);

    // GetLogotipoEmpresa unless replaced (tests).
    void setCarregadorLogo(CarregadorLogo carregador) { m_carregadorLogo = std::move(carregador); }
    bool logoCarregado() const { return m_logoCarregado; }
    // Fetches the logo once for the life of the layout, when it shows one; a failure leaves it
    // blank. A run whose rows arrive in the background fetches it first: the connection takes
    // no other statement while they arrive.
    void carregaLogo();

    report::Group* grupoNota() const { return m_grupoNota; }
    report::Group* grupoProduto() const { return m_grupoProduto; }

protected:
    // Fetches the logo (carregaLogo) and finds the fields the band logic reads.
    void iniciaRelatorio();
    void iniciaNota();
    void iniciaProduto();
    void imprimeLinha();

private:
    void montaCabecalho(const LayoutDefinicao& definicao);
    void montaCabecalhoNota(const LayoutDefinicao& definicao);
    void montaDetalhe(const LayoutDefinicao& definicao);
    void montaTotais(const LayoutDefinicao& definicao);
    void montaRodape();
    QString nome(const QString& base) const { return base + m_sufixo; }
    // The current row's field as the report prints it without a display format.
    QString texto(int campo) const;

    QString m_sufixo;
    QString m_nomeLayout;
    std::vector<LayoutColuna> m_colunas;
    LayoutBandas& m_bandas;
    CarregadorLogo m_carregadorLogo;
    bool m_logoCarregado = false;
    report::Picture* m_logo = nullptr;
    std::vector<report::Label*> m_filtros;
    report::Group* m_grupoNota = nullptr;
    report::Group* m_grupoProduto = nullptr;
    report::DataText* m_codigoProduto = nullptr;
    report::DataText* m_descricaoProduto = nullptr;
    report::DisplayFormat m_textoPadrao;
    int m_campoRomaneio = -1;
    int m_campoProduto = -1;
};

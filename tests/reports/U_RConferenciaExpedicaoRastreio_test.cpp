/*
 * Checks the report window itself: its state on show, the tab order, how the filter rows react to
 * their boxes, and how company, period and filters reach the two data sets. Showing the window
 * fills the company list and sets the defaults, so a test that needs another current company sets
 * it before Mostra. Ticking a box enables its field, leaving the field fetches the description,
 * and AbreConsulta reads the state of the window when it is called. A value of 0 means no
 * restriction, both in the labels and in the bound parameters. Refused periods end in ui::Abort
 * after one warning, while the error list stays empty.
 */
#include "JanelaTeste.h"

namespace {

TEST_F(ReportWindowTest, FirstShowPicksTheCurrentCompanyTheLastThirtyDaysAndEveryFilterOff)
{
    Mostra();
    Janela& j = *m_janela;
    EXPECT_EQ(j.objectName(), QStringLiteral("F_RConferenciaExpedicaoRastreio"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("VEN118 - Conferência de Expedição (Hospitalar)"));
    EXPECT_EQ(j.size(), QSize(535, 376));

    // Company 3 is not permitted; the list is in code order.
    ASSERT_EQ(j.DBLookupComboBox1->count(), 3);
    // Codes are padded to two digits in the list. Companies 1, 2 and 7 remain, so index 2 is
    // company 7.
    EXPECT_EQ(j.DBLookupComboBox1->itemText(0), QStringLiteral("( 01) Norva Hospitalar"));
    EXPECT_EQ(j.DBLookupComboBox1->itemText(2), QStringLiteral("( 07) Sete"));
    EXPECT_EQ(j.EmpresaSelecionada().toInt(), 1);
    EXPECT_EQ(j.DBLookupComboBox1->currentText(), QStringLiteral("( 01) Norva Hospitalar"));
    // The period covers the thirty days up to its end: 31 March minus 30 days is 1 March.
    EXPECT_EQ(j.dtInicial->date(), QDate(2026, 3, 1));
    EXPECT_EQ(j.dtFinal->date(), QDate(2026, 3, 31));
    EXPECT_EQ(j.dtInicial->text(), QStringLiteral("01/03/2026"));

    for (const Linha& linha : Linhas()) {
        SCOPED_TRACE(linha.nome);
        EXPECT_FALSE(linha.marca->isChecked());
        EXPECT_FALSE(linha.campo->isEnabled());
        EXPECT_FALSE(linha.botao->isEnabled());
        EXPECT_EQ(linha.campo->text(), QStringLiteral("0"));
        EXPECT_EQ(linha.descricao->text(), linha.todos);
        // Without a focus policy the lookup buttons stay out of the tab sequence, which the tab
        // order test relies on.
        EXPECT_EQ(linha.botao->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_FALSE(j.cbEtiqueta->isChecked());
    EXPECT_FALSE(j.nEditEtiqueta->isEnabled());
    // The alignment value also carries vertical flags, so it is masked before the comparison. The
    // label field is aligned left, unlike the numeric client field.
    EXPECT_EQ(j.nEditEtiqueta->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(j.nEditCliente->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(j.OpcaoVisualizacao(), 0);
    EXPECT_TRUE(j.findChild<QWidget*>(QStringLiteral("rgopcaoVisualizacao_0"))->property("checked").toBool());
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

TEST_F(ReportWindowTest, TabOrderFollowsThePanel)
{
    Mostra();
    Janela& j = *m_janela;
    // Tab skips disabled widgets, so the boxes must be ticked for their fields to take part in the
    // sequence.
    for (const Linha& linha : Linhas())
        linha.marca->setChecked(true);
    j.cbEtiqueta->setChecked(true);
    const QStringList esperado = {"DBLookupComboBox1", "dtInicial",
                                  "dtFinal",           "cbCliente",
                                  "nEditCliente",      "cbRomaneio",
                                  "nEditRomaneio",     "cbNotaSaida",
                                  "nEditNotaSaida",    "cbProduto",
                                  "nEditProduto",      "cbEtiqueta",
                                  "nEditEtiqueta",     "rgopcaoVisualizacao_0"};
    j.DBLookupComboBox1->setFocus();
    QStringList visto{QApplication::focusWidget()->objectName()};
    // The first name is recorded before the loop, so thirteen Tab presses yield the fourteen
    // expected names. The key goes to whichever widget holds the focus at that moment.
    for (int i = 1; i < esperado.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* foco = QApplication::focusWidget();
        // The date edits focus their inner line edit.
        visto << (foco->objectName().isEmpty() ? foco->parentWidget()->objectName() : foco->objectName());
    }
    EXPECT_EQ(visto, esperado);
}

TEST_F(ReportWindowTest, CurrentCompanyOutsideTheListLeavesTheSelectorEmptyAndTheRunFails)
{
    // The current company is read when the window is shown, so it has to be changed before Mostra.
    // Company 3 is not in the permitted list and therefore finds no entry to select.
    m_modulo->SetEmpresa(3);
    Mostra();
    EXPECT_EQ(m_janela->DBLookupComboBox1->currentIndex(), -1);
    EXPECT_TRUE(m_janela->EmpresaSelecionada().isNull());
    // With nothing selected the company is null. The run must fail and leave the data set closed
    // instead of returning rows for some default company.
    EXPECT_THROW(m_janela->AbreConsulta(*m_janela->Q_Sintetico), std::exception);
    EXPECT_FALSE(m_janela->Q_Sintetico->isActive());

    m_modulo->SetEmpresa(2);
    // Hiding and showing the same window applies the current company again, so the selector
    // recovers from the empty state without a new window.
    m_janela->hide();
    Mostra();
    EXPECT_EQ(m_janela->EmpresaSelecionada().toInt(), 2);
}

TEST_F(ReportWindowTest, ClearingABoxResetsValueAndDescriptionButTheLabelKeepsItsNumber)
{
    Mostra();
    // An enabled field takes the window's Base colour and a disabled one its Window colour, so a
    // field switched off blends into the panel. Both are compared with the palette of the window,
    // not with fixed colours.
    const QPalette::ColorRole janela = QPalette::Base, menu = QPalette::Window;
    for (const Linha& linha : Linhas()) {
        SCOPED_TRACE(linha.nome);
        linha.marca->click();
        EXPECT_TRUE(linha.campo->isEnabled());
        EXPECT_TRUE(linha.botao->isEnabled());
        EXPECT_EQ(linha.campo->palette().color(QPalette::Base), m_janela->palette().color(janela));
        // Ticking the box alone leaves the value at 0, so the description still stands for every
        // value.
        EXPECT_EQ(linha.descricao->text(), linha.todos);
        // No row has the code 999, so the description goes blank. Value and label now both differ
        // from their defaults, which makes the reset below visible.
        Digita(linha.campo, QStringLiteral("999"));
        EXPECT_EQ(linha.descricao->text(), QString());

        linha.marca->click();
        EXPECT_FALSE(linha.campo->isEnabled());
        EXPECT_FALSE(linha.botao->isEnabled());
        EXPECT_EQ(linha.campo->palette().color(QPalette::Base), m_janela->palette().color(menu));
        EXPECT_EQ(linha.campo->text(), QStringLiteral("0"));
        EXPECT_EQ(linha.descricao->text(), linha.todos);

        // Checked again: still 0 and every value.
        linha.marca->click();
        EXPECT_EQ(linha.campo->text(), QStringLiteral("0"));
        EXPECT_EQ(linha.descricao->text(), linha.todos);
    }
    // The label row has no description or lookup and is handled apart. Its number 12 survives
    // clearing the box, so the run has to look at the box and not just at the field.
    m_janela->cbEtiqueta->click();
    Digita(m_janela->nEditEtiqueta, QStringLiteral("12"));
    m_janela->cbEtiqueta->click();
    EXPECT_FALSE(m_janela->nEditEtiqueta->isEnabled());
    EXPECT_EQ(m_janela->nEditEtiqueta->text(), QStringLiteral("12"));
    // Clearing one box leaves the values of the other rows alone.
    ASSERT_TRUE(m_janela->cbCliente->isChecked());
    Digita(m_janela->nEditCliente, QStringLiteral("10"));
    // The loop clicked this box three times and left it ticked, so this click clears it.
    m_janela->cbProduto->click();
    EXPECT_EQ(m_janela->nEditCliente->text(), QStringLiteral("10"));
    EXPECT_EQ(m_janela->LabelCliente->text(), QStringLiteral("Hospital Alfa"));
}

TEST_F(ReportWindowTest, LeavingAFieldFetchesItsDescription)
{
    Mostra();
    const struct
    {
        // Index into Linhas(): 0 is client, 1 load list, 2 invoice and 3 product.
        int linha;
        const char* valor;
        // An empty text is expected when the code is not found, and the "all" text when it is 0.
        // Load list 500 shows date and time, while 501 shows the date alone.
        QString descricao;
    } casos[] = {
        {0, "20", QStringLiteral("Hospital D'Avila")},
        {0, "999", QString()},
        {0, "0", QStringLiteral("< Todos >")},
        {1, "500", QStringLiteral("02/03/2026 08:15:00")},
        {1, "501", QStringLiteral("20/03/2026")},
        {1, "9", QString()},
        {2, "1001", QStringLiteral("31/03/2026")},
        {2, "0", QStringLiteral("< Todas >")},
        {3, "9", QStringLiteral("Peito")},
        {3, "10", QStringLiteral("Coxa")},
        {3, "1", QString()},
    };
    const std::vector<Linha> linhas = Linhas();
    for (const Linha& linha : linhas)
        linha.marca->setChecked(true);
    // The cases run in order on the same window, so 0 typed after 999 must bring the "all" text
    // back from blank. Product 1 finds nothing although "10" exists, so codes match whole and not
    // by prefix.
    for (const auto& caso : casos) {
        const Linha& linha = linhas[caso.linha];
        SCOPED_TRACE(std::string(linha.nome) + " " + caso.valor);
        linha.campo->setFocus();
        // The old content is selected so that the typed code replaces it instead of being added to
        // it.
        linha.campo->selectAll();
        Digita(linha.campo, QString::fromLatin1(caso.valor));
        EXPECT_EQ(linha.descricao->text(), caso.descricao);
    }
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

TEST_F(ReportWindowTest, PeriodEndBeforeStartOrEmptyWarnsAndAbortsSilently)
{
    Mostra();
    Janela& j = *m_janela;
    const struct
    {
        const char* caso;
        // 30/12/1899 is the value that stands for an empty date. As an end it lies before any real
        // start, but as a start it would pass a plain comparison with the end, so an empty start
        // needs a rule of its own.
        QDate inicio, fim;
        bool aceito;
    } casos[] = {
        {"equal dates", QDate(2026, 3, 10), QDate(2026, 3, 10), true},
        {"end one day before start", QDate(2026, 3, 10), QDate(2026, 3, 9), false},
        {"empty start", QDate(1899, 12, 30), QDate(2026, 3, 9), false},
        {"empty end", QDate(2026, 3, 10), QDate(1899, 12, 30), false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The data set is opened with the valid default period first. Only then does finding it
        // closed after a refused run prove that the old result was dropped.
        j.AbreConsulta(*j.Q_Analitico);
        ASSERT_TRUE(j.Q_Analitico->isActive());
        j.dtInicial->setDate(caso.inicio);
        j.dtFinal->setDate(caso.fim);
        // Messages pile up across the cases, so the number before the run is kept and the
        // difference is checked.
        const std::size_t antes = m_mensagens.messages().size();
        if (caso.aceito) {
            j.AbreConsulta(*j.Q_Analitico);
            EXPECT_TRUE(j.Q_Analitico->isActive());
            EXPECT_EQ(m_mensagens.messages().size(), antes);
        } else {
            EXPECT_THROW(j.AbreConsulta(*j.Q_Analitico), ui::Abort);
            EXPECT_FALSE(j.Q_Analitico->isActive());
            // This must hold before back() is used, since the list could be empty if no warning
            // came.
            ASSERT_EQ(m_mensagens.messages().size(), antes + 1);
            const ui::Message& aviso = m_mensagens.messages().back();
            EXPECT_EQ(aviso.text, QStringLiteral("Atenção! Data Inicial maior que Data Final!"));
            EXPECT_EQ(aviso.icon, ui::Icon::Warning);
            EXPECT_EQ(aviso.buttons, ui::Buttons(ui::Button::Ok));
        }
        // The valid period is put back because the next case begins by opening the data set
        // successfully.
        j.dtInicial->setDate(QDate(2026, 3, 1));
        j.dtFinal->setDate(QDate(2026, 3, 31));
    }
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

TEST_F(ReportWindowTest, DeletingTheWholeDateEmptiesTheFieldAndTheRunRefusesIt)
{
    Mostra();
    Janela& j = *m_janela;
    j.dtFinal->setFocus();
    j.dtFinal->selectAll();
    // Deleting the selected text turns the field into the empty date 30/12/1899, not into an
    // invalid state. Only the separators of the mask remain visible.
    QTest::keyClick(j.dtFinal, Qt::Key_Delete);
    EXPECT_EQ(j.dtFinal->date(), QDate(1899, 12, 30));
    EXPECT_EQ(j.dtFinal->text().trimmed(), QStringLiteral("/  /"));
    EXPECT_THROW(j.AbreConsulta(*j.Q_Sintetico), ui::Abort);
    EXPECT_EQ(m_mensagens.texts(),
              QStringList{QStringLiteral("Atenção! Data Inicial maior que Data Final!")});
}

// What the filters are set to in the window; -1 leaves a row's box clear.
struct Combinacao
{
    // Shown through SCOPED_TRACE, so a failure names its combination.
    const char* caso;
    // Zero or more ticks the box and enters the value, so 0 is a ticked box without a restriction
    // and differs from -1.
    qint64 cliente, romaneio, nota, produto, etiqueta;
    int empresa;
    // Expected bound values. These are doubles, whereas product and box number are bound as text;
    // product codes may hold letters, as "1A" does.
    double codigoCliente, sequencialRomaneio, notaSaida;
    const char *codigoProduto, *numeroCaixa;
    // Box numbers the analytic data set must return, in this order.
    std::vector<qint64> caixas;
};

TEST_F(ReportWindowTest, FiltersAreBoundOntoBothDataSetsAndZeroMeansAny)
{
    // Filters combine with "and": load list 501 holds boxes 12, 13 and 15, of which 12 and 15
    // belong to client 20, so client 10 with load list 501 leaves only 13.
    const Combinacao casos[] = {
        {"every filter off", -1, -1, -1, -1, -1, 1, 0, 0, 0, "0", "0", {11, 12, 13, 15}},
        {"every filter on at 0", 0, 0, 0, 0, 0, 1, 0, 0, 0, "0", "0", {11, 12, 13, 15}},
        {"client", 20, -1, -1, -1, -1, 1, 20, 0, 0, "0", "0", {12, 15}},
        {"load list", -1, 501, -1, -1, -1, 1, 0, 501, 0, "0", "0", {12, 13, 15}},
        {"invoice", -1, -1, 1002, -1, -1, 1, 0, 0, 1002, "0", "0", {13}},
        {"product", -1, -1, -1, 10, -1, 1, 0, 0, 0, "10", "0", {12}},
        {"label", -1, -1, -1, -1, 15, 1, 0, 0, 0, "0", "15", {15}},
        {"client and load list", 10, 501, -1, -1, -1, 1, 10, 501, 0, "0", "0", {13}},
        {"a code that does not exist", 999, -1, -1, -1, -1, 1, 999, 0, 0, "0", "0", {}},
        {"another company", -1, -1, -1, -1, -1, 2, 0, 0, 0, "0", "0", {}},
    };
    Mostra();
    Janela& j = *m_janela;
    for (const Combinacao& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::pair<QCheckBox*, TNumEdit*> campos[] = {{j.cbCliente, j.nEditCliente},
                                                           {j.cbRomaneio, j.nEditRomaneio},
                                                           {j.cbNotaSaida, j.nEditNotaSaida},
                                                           {j.cbProduto, j.nEditProduto},
                                                           {j.cbEtiqueta, j.nEditEtiqueta}};
        const qint64 valores[] = {c.cliente, c.romaneio, c.nota, c.produto, c.etiqueta};
        for (std::size_t i = 0; i < std::size(campos); ++i) {
            // The box is set before the value, because clearing a box resets its field. All five
            // rows are written in every case, so nothing is carried over from the case before.
            campos[i].first->setChecked(valores[i] >= 0);
            campos[i].second->SetValue(valores[i] >= 0 ? valores[i] : 0);
        }
        // A label typed and then switched off is not used.
        if (c.etiqueta < 0) {
            // The field keeps 11 after its box is cleared. If the run ignored the box,
            // numero_caixa would be "11" and only box 11 could be found, while "0" is expected
            // here.
            j.cbEtiqueta->setChecked(true);
            j.nEditEtiqueta->SetValue(11);
            j.cbEtiqueta->setChecked(false);
        }
        j.SetEmpresaSelecionada(c.empresa);

        // Both data sets take the same eight parameters, so a filter bound onto just one of them
        // is caught.
        for (db::Query* dados : {j.Q_Analitico, j.Q_Sintetico}) {
            SCOPED_TRACE(dados->objectName().toStdString());
            j.AbreConsulta(*dados);
            ASSERT_TRUE(dados->isActive());
            const struct
            {
                const char* nome;
                QVariant valor;
            } esperados[] = {
                {"codigo_empresa", double(c.empresa)},
                {"data_inicial", QDate(2026, 3, 1)},
                {"data_final", QDate(2026, 3, 31)},
                {"codigo_cliente", c.codigoCliente},
                {"sequencial_romaneio", c.sequencialRomaneio},
                {"nota_saida", c.notaSaida},
                {"codigo_produto", QString::fromLatin1(c.codigoProduto)},
                {"numero_caixa", QString::fromLatin1(c.numeroCaixa)},
            };
            for (const auto& e : esperados)
                EXPECT_EQ(dados->param(QString::fromLatin1(e.nome)).value(), e.valor) << e.nome;
        }
        // The analytic data set is still open from the loop above, since opening the other one
        // does not close it. With no rows eof() holds at once and the list stays empty, as the
        // unknown client expects.
        std::vector<qint64> caixas;
        for (j.Q_Analitico->first(); !j.Q_Analitico->eof(); j.Q_Analitico->next())
            caixas.push_back(j.Q_Analitico->fieldByName(QStringLiteral("NUMERO_CAIXA")).asInteger());
        EXPECT_EQ(caixas, c.caixas);
    }
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

} // namespace

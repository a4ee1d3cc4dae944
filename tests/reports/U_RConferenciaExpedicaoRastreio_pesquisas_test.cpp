/*
 * Drives the lookup buttons and the F3 key of the report window and checks the SQL that ran, the
 * codes that were listed, and what lands in the code field and its description label. A test shows
 * the window, ticks the row's box so that field and button become usable, then passes the
 * triggering click or key to Pesquisa. The second argument of Pesquisa is the zero-based row to
 * accept; without it the lookup is cancelled. The document lookups also read the period and the
 * client field, so those are set before the click.
 */
#include "JanelaTeste.h"

namespace {

TEST_F(ReportWindowTest, ClientLookupPicksAValueAndItsDescriptionFollows)
{
    Mostra();
    Janela& j = *m_janela;
    j.cbCliente->setChecked(true);
    // Row 1 counts from zero, so out of 10, 20, 30 the lookup hands back 20, and the description
    // must follow without the field being left first.
    const Vista vista = Pesquisa([&] { j.bCliente->click(); }, 1);
    EXPECT_EQ(vista.sql, QStringLiteral("SELECT C.CODIGO_CLIENTE \"Código\", C.RAZAO_SOCIAL \"Razão Social\""
                                        " FROM NORVA_FIN.CLIENTE C ORDER BY C.CODIGO_CLIENTE"));
    EXPECT_EQ(vista.linhas, (std::vector<qint64>{10, 20, 30}));
    EXPECT_EQ(j.nEditCliente->text(), QStringLiteral("20"));
    EXPECT_EQ(j.LabelCliente->text(), QStringLiteral("Hospital D'Avila"));

    // A cancelled lookup changes nothing.
    Pesquisa([&] { j.bCliente->click(); });
    EXPECT_EQ(j.nEditCliente->text(), QStringLiteral("20"));
    EXPECT_EQ(j.LabelCliente->text(), QStringLiteral("Hospital D'Avila"));
    // The cancelled lookup must also leave its query closed, not just the field untouched.
    EXPECT_FALSE(m_pesquisa->Query().isActive());
}

TEST_F(ReportWindowTest, F3InACodeFieldOpensItsLookupWhateverTheShiftState)
{
    Mostra();
    Janela& j = *m_janela;
    j.cbCliente->setChecked(true);
    // The same key is sent bare and with Shift and Ctrl held. Setting the field back to 0 at the
    // end of a pass matters: otherwise the 30 left by the first pass would satisfy the second even
    // if F3 had done nothing.
    for (const Qt::KeyboardModifiers estado :
         {Qt::KeyboardModifiers(Qt::NoModifier),
          Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier)}) {
        j.nEditCliente->setFocus();
        const Vista vista = Pesquisa([&] { QTest::keyClick(j.nEditCliente, Qt::Key_F3, estado); }, 2);
        EXPECT_EQ(vista.linhas, (std::vector<qint64>{10, 20, 30}));
        EXPECT_EQ(j.nEditCliente->text(), QStringLiteral("30"));
        EXPECT_EQ(j.LabelCliente->text(), QStringLiteral("Clinica Gama"));
        Digita(j.nEditCliente, QStringLiteral("0"));
    }
    // Other keys reach the field.
    j.nEditCliente->setFocus();
    // Selecting the 0 left by the loop makes the typed 7 replace it, so the expected text is
    // exactly "7".
    j.nEditCliente->selectAll();
    QTest::keyClicks(j.nEditCliente, QStringLiteral("7"));
    EXPECT_EQ(j.nEditCliente->text(), QStringLiteral("7"));
}

TEST_F(ReportWindowTest, F3InTheLabelFieldDoesNothing)
{
    Mostra();
    Janela& j = *m_janela;
    j.cbEtiqueta->setChecked(true);
    j.nEditEtiqueta->setFocus();
    bool aberta = false;
    // Should a lookup open after all, the handler records it and rejects the dialog, so a failure
    // shows up in the flag and no modal window is left waiting for input.
    NaPesquisa([&](TF_PesquisaGlobal5& d) {
        aberta = true;
        d.reject();
    });
    QTest::keyClick(j.nEditEtiqueta, Qt::Key_F3);
    // Pending events are run before the flag is read, so a lookup that was merely queued by the
    // key would still be noticed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(aberta);
    EXPECT_EQ(j.nEditEtiqueta->text(), QStringLiteral("0"));
}

TEST_F(ReportWindowTest, ProductWithLettersFromTheLookupIsAConversionErrorAndTheFieldKeepsItsValue)
{
    Mostra();
    Janela& j = *m_janela;
    j.cbProduto->setChecked(true);
    // A valid product with a known description is entered first, so that the failed transfer below
    // has something to preserve.
    Digita(j.nEditProduto, QStringLiteral("9"));
    j.nEditProduto->setFocus();
    // Rows ordered as text: "10", "1A", "9".
    const Vista vista = Pesquisa([&] { QTest::keyClick(j.nEditProduto, Qt::Key_F3); }, 1);
    EXPECT_EQ(vista.sql, QStringLiteral("SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\""
                                        " FROM NORVA_VEN.PRODUTO P ORDER BY p.codigo_produto"));
    // Row 1 is "1A", which has no numeric form. The error is reported once, and neither the 9 nor
    // its description "Peito" is touched, so field and label stay a matching pair.
    EXPECT_EQ(m_erros.texts(), QStringList{QStringLiteral("'1A' is not a valid floating point value")});
    EXPECT_EQ(j.nEditProduto->text(), QStringLiteral("9"));
    EXPECT_EQ(j.LabelProduto->text(), QStringLiteral("Peito"));

    // Row 0 is "10" because the codes sort as text, ahead of "1A" and "9". Taking it also shows
    // that the lookup still works after the conversion error.
    Pesquisa([&] { QTest::keyClick(j.nEditProduto, Qt::Key_F3); }, 0);
    EXPECT_EQ(j.nEditProduto->text(), QStringLiteral("10"));
    EXPECT_EQ(j.LabelProduto->text(), QStringLiteral("Coxa"));
}

// The traced-box test both document lookups share, correlated on an order column.
QString CaixaRastreada(const char* pedido)
{
    // The text starts with a space and "and", so it can only follow an existing where clause. The
    // placeholder takes the outer query's order column, for example n.sequencial_pedido for
    // invoices and p.sequencial_pedido for load lists.
    return QStringLiteral(
               " and exists (select 1 from norva_ven.item_pedido ip, norva_ven.item_pedido_lote ipl,"
               " norva_pcp.lote_entrada l where ip.sequencial_pedido = %1"
               " and ip.sequencial_item_pedido = ipl.sequencial_item_pedido"
               " and l.id_item_pedido_lote = ipl.id_item_pedido_lote"
               " and l.id_rastreio_origem is not null and ip.modo_embarque = 'L')")
        .arg(QString::fromLatin1(pedido));
}

TEST_F(ReportWindowTest, InvoiceLookupListsTracedInvoicesOfThePeriodAndOfTheClient)
{
    Mostra();
    Janela& j = *m_janela;
    j.cbNotaSaida->setChecked(true);
    const QString inicio = QStringLiteral(
        "select n.nota_saida \"Nota Saída\", n.codigo_Cliente \"Cliente\", c.razao_social \"Razão Social\","
        " n.data_emissao \"Data Emissão\" from norva_mat.nota_saida n, norva_fin.cliente c, norva_ven.romaneio  r"
        " where c.codigo_cliente = n.codigo_cliente and r.sequencial_romaneio = n.sequencial_romaneio");

    Vista vista = Pesquisa([&] { j.bNotaSaida->click(); });
    EXPECT_EQ(vista.sql, inicio + CaixaRastreada("n.sequencial_pedido")
                             + " and n.data_emissao between to_date('01/03/2026','dd/mm/yyyy')"
                               " and to_date('31/03/2026','dd/mm/yyyy') order by n.data_emissao");
    EXPECT_EQ(vista.linhas, (std::vector<qint64>{1000, 1001}));

    // The period as the fields stand at the click.
    j.dtInicial->setDate(QDate(2026, 2, 1));
    // Invoice 1003 enters once the period starts in February, and it comes first because the order
    // is by issue date and not by number.
    EXPECT_EQ(Pesquisa([&] { j.bNotaSaida->click(); }).linhas, (std::vector<qint64>{1003, 1000, 1001}));
    j.dtInicial->setDate(QDate(2026, 3, 31));
    // With start and end both on 31/03 invoice 1001 is still listed, so both ends of the period
    // are inclusive.
    EXPECT_EQ(Pesquisa([&] { j.bNotaSaida->click(); }).linhas, (std::vector<qint64>{1001}));

    // A client in the field narrows the list.
    j.dtInicial->setDate(QDate(2026, 2, 1));
    j.cbCliente->setChecked(true);
    Digita(j.nEditCliente, QStringLiteral("10"));
    // In the narrowed list 1003, 1000 the zero-based row 1 is invoice 1000, whose issue date then
    // becomes the description.
    vista = Pesquisa([&] { j.bNotaSaida->click(); }, 1);
    // Matching the end of the statement pins the place of the client condition: after the period
    // and before the order by.
    EXPECT_TRUE(vista.sql.endsWith(QStringLiteral(
        " and to_date('31/03/2026','dd/mm/yyyy') and c.codigo_cliente = 10 order by n.data_emissao")));
    EXPECT_EQ(vista.linhas, (std::vector<qint64>{1003, 1000}));
    EXPECT_EQ(j.nEditNotaSaida->text(), QStringLiteral("1000"));
    EXPECT_EQ(j.LabelNotaSaida->text(), QStringLiteral("01/03/2026"));
}

TEST_F(ReportWindowTest, LoadListLookupListsTracedLoadListsOfThePeriodAndOfTheClient)
{
    Mostra();
    Janela& j = *m_janela;
    j.cbRomaneio->setChecked(true);
    Vista vista = Pesquisa([&] { j.bRomaneio->click(); });
    EXPECT_EQ(
        vista.sql,
        QStringLiteral(
            "select r.sequencial_romaneio \"Romaneio\", c.codigo_cliente \"Cliente\","
            " c.razao_social \"Razão Social\", r.data_saida \"Data Saída\""
            " from norva_ven.romaneio r, norva_ven.pedido p, norva_fin.cliente c, norva_mat.nota_saida ns"
            " where p.sequencial_romaneio = r.sequencial_romaneio and p.codigo_cliente = c.codigo_cliente"
            " and ns.sequencial_pedido = p.sequencial_pedido")
            + CaixaRastreada("p.sequencial_pedido")
            + " and ns.data_emissao between to_date('01/03/2026','dd/mm/yyyy')"
              " and to_date('31/03/2026','dd/mm/yyyy')"
              " group by r.sequencial_romaneio, c.codigo_cliente, c.razao_social, r.data_saida"
              " order by r.sequencial_romaneio");
    EXPECT_EQ(vista.linhas, (std::vector<qint64>{500, 501}));

    j.cbCliente->setChecked(true);
    Digita(j.nEditCliente, QStringLiteral("10"));
    // Client 10 leaves load list 500 alone in the list, so row 0 is the only one to accept.
    vista = Pesquisa([&] { j.bRomaneio->click(); }, 0);
    // The client condition has to stand before the group by, since it belongs to the where clause.
    EXPECT_TRUE(vista.sql.contains(QStringLiteral(" and p.codigo_cliente = 10 group by")));
    EXPECT_EQ(vista.linhas, (std::vector<qint64>{500}));
    EXPECT_EQ(j.nEditRomaneio->text(), QStringLiteral("500"));
    EXPECT_EQ(j.LabelRomaneio->text(), QStringLiteral("02/03/2026 08:15:00"));
}

TEST_F(ReportWindowTest, WhatTheUserTypesNeverBecomesStatementText)
{
    Mostra();
    Janela& j = *m_janela;
    j.cbCliente->setChecked(true);
    j.nEditCliente->setFocus();
    // The field refuses the quote as a key; pasted text keeps only its digits.
    QTest::keyClicks(j.nEditCliente, QStringLiteral("2'0"));
    EXPECT_EQ(j.nEditCliente->text(), QStringLiteral("20"));
    // setText bypasses the key filter, as a paste would. Of the pasted text only the digits 2, 1
    // and 1 survive, which gives client 211 once Tab leaves the field.
    j.nEditCliente->setText(QStringLiteral("2' or '1'='1"));
    QTest::keyClick(j.nEditCliente, Qt::Key_Tab);
    // Both document boxes are ticked because their buttons are disabled otherwise. The two lookups
    // build their statements separately, so both are put through the same checks.
    for (QToolButton* botao : {j.bNotaSaida, j.bRomaneio}) {
        j.cbNotaSaida->setChecked(true);
        j.cbRomaneio->setChecked(true);
        // Ten quotes are expected in the statement: two dates and two masks make eight, and the
        // shipping mode 'L' adds two. A quote carried over from the field would change that count.
        const QString sql = Pesquisa([&] { botao->click(); }).sql;
        EXPECT_FALSE(sql.contains(QStringLiteral(" or "))) << sql.toStdString();
        // The space after 211 keeps a longer number that merely begins with 211 from matching.
        EXPECT_TRUE(sql.contains(QStringLiteral("codigo_cliente = 211 "))) << sql.toStdString();
        // Quotes only around the two dates and their masks, and in the shipping mode.
        EXPECT_EQ(sql.count(QLatin1Char('\'')), 10);
    }
    // Descriptions bind the value.
    EXPECT_EQ(j.LabelCliente->text(), QString());
    EXPECT_TRUE(m_erros.texts().isEmpty());
}

} // namespace

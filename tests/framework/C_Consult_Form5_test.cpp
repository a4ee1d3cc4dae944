/*
 * Tests that clicking a grid title reorders the query behind the grid. A click on the header
 * reaches the form through LigaCliqueTitulo, and the form rewrites the text after the ORDER BY
 * marker and reopens the query. The cases check both the SQL text and the rows the model then
 * shows, including a query without markers and one that the database refuses.
 */
#include "exportfixture.h"
#include "formtesting.h"
#include "framework/C_Consult_Form5.h"
#include "lookup/GradePesquisa.h"
#include "lookup/ModeloConsulta.h"

#include <QHeaderView>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

using framework::testing::showActive;

// A consult window with a grid over a query of the clause-marker convention.
class TitleClickTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        // The second column is named nome "curto", with quotes inside the name. The ORDER BY built
        // from its title has to double them again, or the statement would not parse.
        execute(QStringLiteral("create table produtos(codigo integer, \"nome \"\"curto\"\"\" varchar(20))"));
        execute(QStringLiteral("insert into produtos values (2, 'b'), (3, 'a'), (1, 'c')"));
        m_query.setDatabaseName(QStringLiteral("Data_Base"));
        m_query.setSql(
            QStringList{QStringLiteral("select * from produtos"), QStringLiteral("/* Clausula WHERE */"),
                        QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY codigo desc")});
        // The query is opened and handed to the model inside Recarrega, so the grid is told of the
        // reload. Later changes of the query go the same way.
        m_grid.Recarrega([&] {
            m_query.open();
            m_model.SetDataSet(&m_query);
        });
        m_form.layout()->addWidget(&m_grid);
        m_form.LigaCliqueTitulo(m_grid);
    }

    // Sends a real mouse click to the header's viewport, 5 pixels inside the column's left edge
    // and at half height, so the signal wiring is tested too.
    void clickTitle(int column)
    {
        QHeaderView* titles = m_grid.horizontalHeader();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(column) + 5, titles->height() / 2));
    }

    QStringList column(int index) const
    {
        QStringList values;
        for (int row = 0; row < m_model.rowCount(); ++row)
            values << m_model.index(row, index).data().toString();
        return values;
    }

    // Order matters: members are destroyed in reverse, so the grid goes before the form that
    // parents it and before the model and query it shows. A form destroyed first would delete the
    // grid, which is a member and not on the heap.
    db::Query m_query;
    TModeloConsulta m_model;
    TF_Consult_Form5 m_form;
    TGradePesquisa m_grid{&m_model, &m_form};
};

TEST_F(TitleClickTest, AClickedTitleOrdersTheGridAndAnotherTitleReordersIt)
{
    ASSERT_TRUE(showActive(m_form));
    EXPECT_EQ(column(0), (QStringList{"3", "2", "1"}));

    clickTitle(1);
    EXPECT_EQ(m_query.sql(), (QStringList{"select * from produtos", "/* Clausula WHERE */",
                                          "/* Clausula ORDER BY */", "ORDER BY \"nome \"\"curto\"\"\""}));
    EXPECT_EQ(column(1), (QStringList{"a", "b", "c"}));
    const QStringList byName = m_query.sql();

    clickTitle(0);
    EXPECT_EQ(m_query.sql().last(), "ORDER BY \"codigo\"");
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
    // After the reorder the current row is the first one.
    EXPECT_EQ(m_grid.LinhaAtual(), 0);

    clickTitle(1);
    clickTitle(1);
    EXPECT_EQ(m_query.sql(), byName) << "the same title gives the same text, always ascending";
    EXPECT_EQ(column(1), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(m_errors.entries().empty());
}

TEST_F(TitleClickTest, AQueryWithoutMarkersGetsBoth)
{
    m_grid.Recarrega([&] {
        m_query.setSql(QStringLiteral("select codigo from produtos"));
        m_query.open();
    });
    // Called directly, without a click, so the window need not be shown.
    m_form.CliqueTitulo(m_grid, 0);
    EXPECT_EQ(m_query.sql(), (QStringList{"select codigo from produtos", "/* Clausula WHERE */",
                                          "/* Clausula ORDER BY */", "ORDER BY \"codigo\""}));
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
}

TEST_F(TitleClickTest, ARefusedTextLeavesTheQueryClosedAndFails)
{
    // Without markers the ORDER BY lands after the LIMIT, which the database refuses.
    m_grid.Recarrega([&] {
        m_query.setSql(QStringLiteral("select codigo from produtos limit 2"));
        m_query.open();
    });
    ASSERT_TRUE(showActive(m_form));
    clickTitle(0);
    // The failure arises inside a click handler and reaches the error recorder once. The query
    // keeps the refused text but stays closed, so the model has no rows.
    EXPECT_EQ(m_errors.entries().size(), 1u);
    EXPECT_FALSE(m_query.isActive());
    EXPECT_EQ(m_query.sql().last(), "ORDER BY \"codigo\"");
    EXPECT_EQ(m_model.rowCount(), 0);
}

} // namespace

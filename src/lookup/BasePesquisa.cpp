/*
 * Provides the frame and the modal run shared by the lookup windows. The query feeds the model,
 * the model feeds the grid, and statement changes made here go through the grid's Recarrega().
 * Executa() shows the window, reads the chosen value while the query is still open and then closes
 * it; opening the query is left to the derived class, as TF_PesquisaGlobal does in showEvent(). A
 * derived constructor inserts its panel and then calls LigaAcoes(), which needs the buttons, grid
 * and key tables created here.
 */
#include "lookup/BasePesquisa.h"

#include "lookup/ClausulaSql.h"
#include "lookup/GradePesquisa.h"
#include "lookup/MapaTeclas.h"
#include "lookup/ModeloConsulta.h"
#include "platform/db/query.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TBasePesquisa::TBasePesquisa(QWidget* owner, const QString& nome, TModeloConsulta* modelo)
    : QDialog(owner)
    , m_query(std::make_unique<db::Query>())
{
    setObjectName(nome);
    setWindowTitle(QStringLiteral("Pesquisa "));
    m_query->setObjectName(QStringLiteral("Query"));
    m_query->setDatabaseName(QStringLiteral("Data_Base"));

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_barra = new QWidget(this);
    m_barra->setObjectName(QStringLiteral("ToolBar1"));
    m_barra->setAutoFillBackground(true);
    QPalette branco = m_barra->palette();
    branco.setColor(QPalette::Window, Qt::white);
    m_barra->setPalette(branco);
    auto* linha = new QHBoxLayout(m_barra);
    linha->setContentsMargins(2, 2, 2, 2);
    // Keeps the buttons to the left; AdicionaBotao() inserts before this item, so it has to exist
    // before the first button.
    linha->addStretch();
    m_layout->addWidget(m_barra);

    B_OK = AdicionaBotao("B_OK", QStringLiteral("&OK"));
    B_Cancela = AdicionaBotao("B_Cancela", QStringLiteral("&Cancela"));
    ui::connectGuarded(B_OK, &QToolButton::clicked, this, [this] { accept(); });
    ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { reject(); });

    m_modelo = modelo != nullptr ? modelo : new TModeloConsulta(this);
    // Takes over a model the caller made, whatever parent it had, so it is deleted with the
    // window.
    m_modelo->setParent(this);
    m_modelo->SetDataSet(m_query.get());
    m_grade = new TGradePesquisa(m_modelo, this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_layout->addWidget(m_grade, 1);

    m_teclas = new TMapaTeclas(this);
}

TBasePesquisa::~TBasePesquisa()
{
    // The query is a member and dies before the base class deletes the child widgets and the
    // model, so the model must let go of it first.
    m_modelo->SetDataSet(nullptr);
}

QToolButton* TBasePesquisa::AdicionaBotao(const char* nome, const QString& texto, const QString& dica)
{
    auto* botao = new QToolButton(m_barra);
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setText(texto);
    botao->setToolTip(dica);
    botao->setAutoRaise(true);
    botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The cast relies on the constructor having given the bar a QHBoxLayout.
    auto* linha = static_cast<QHBoxLayout*>(m_barra->layout());
    linha->insertWidget(linha->count() - 1, botao);
    return botao;
}

QAction* TBasePesquisa::CriaAcao(const char* nome, const QString& texto, std::function<void()> acao)
{
    auto* entrada = new QAction(texto, this);
    entrada->setObjectName(QString::fromLatin1(nome));
    ui::connectGuarded(entrada, &QAction::triggered, this, [acao = std::move(acao)] { acao(); });
    return entrada;
}

void TBasePesquisa::InserePainel(QWidget* painel)
{
    // The bar is item 0 and the grid item 1, so inserting at 1 moves the grid down. A second panel
    // would land above the first.
    m_layout->insertWidget(1, painel);
}

QAction* TBasePesquisa::LigaAcoes(QWidget* escopo, QWidget* campo, const TBusca& busca,
                                  const std::function<void()>& acao)
{
    // Goes through the button rather than calling accept(), so the key, the menu and the mouse
    // share one path, and a disabled button blocks all of them.
    QAction* ok = CriaAcao("OK1", QStringLiteral("OK"), [this] { B_OK->click(); });
    QAction* cancela = CriaAcao("Cancela1", QStringLiteral("Cancela"), [this] { B_Cancela->click(); });
    QAction* buscaF3 = CriaAcao(busca.nome, busca.texto, acao);
    QAction* buscaEnter = CriaAcao(busca.nomeEnter, busca.textoEnter, [this, acao] {
        acao();
        // Runs only if the search returned normally; after an exception the focus stays where it
        // was.
        m_grade->setFocus();
    });
    // The Enter entry is left out of the menu, as it runs the same search as F3 and differs only
    // in moving the focus.
    m_grade->addActions({ok, cancela, buscaF3});

    m_teclas->Liga(escopo, Qt::Key_Return, ok);
    m_teclas->Liga(escopo, Qt::Key_Escape, cancela);
    m_teclas->Liga(escopo, Qt::Key_F3, buscaF3);
    m_teclas->Liga(campo, Qt::Key_Return, buscaEnter);
    m_teclas->Instala();
    return buscaF3;
}

QVariant TBasePesquisa::Executa(int coluna, const std::function<void()>& confirmado)
{
    QVariant resultado;
    try {
        // Must come before exec(): once shown, this window would itself be the active one.
        CentraSobreQuemAbriu();
        if (exec() == QDialog::Accepted) {
            // Read before FechaConsulta(), which empties the grid; confirmado likewise still sees
            // the open query.
            resultado = ValorAtual(coluna);
            if (confirmado)
                confirmado();
        }
    } catch (...) {
        // Closes the query on the failure path too, then passes the same exception on to the
        // caller.
        FechaConsulta();
        throw;
    }
    FechaConsulta();
    return resultado;
}

void TBasePesquisa::CentraSobreQuemAbriu()
{
    const QWidget* dono = QApplication::activeWindow();
    if (dono == this || (dono && !dono->isVisible()))
        dono = nullptr;
    const QScreen* tela = dono ? dono->screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QRect area = tela->availableGeometry();
    QRect janela(QPoint(), frameGeometry().size());
    janela.moveCenter((dono ? dono->frameGeometry() : area).center());
    // QRect::right() is left + width - 1, hence the + 1. On a screen from 0 to 1919 a 426-pixel
    // window may start at 1494 at most. The inner max keeps the upper bound from falling below the
    // lower one, which std::clamp requires; a window wider than the screen then starts at its left
    // edge.
    const int x = std::clamp(janela.left(), area.left(),
                             std::max(area.left(), area.right() + 1 - janela.width()));
    const int y = std::clamp(janela.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - janela.height()));
    move(x, y);
}

void TBasePesquisa::FechaConsulta()
{
    m_grade->Recarrega([this] { m_query->close(); });
}

bool TBasePesquisa::OrdenaPelaColuna(int coluna)
{
    if (!m_query->isActive() || coluna < 0 || coluna >= m_query->fieldCount())
        return false;
    // Copied before the statement is replaced, while the open query still describes its columns.
    const QString nome = m_query->field(coluna).name();
    ui::BusyCursor ocupado;
    m_grade->Recarrega([&] {
        QStringList linhas = m_query->sql();
        TClausulaSql::TrocaOrdenacao(linhas, nome);
        m_query->setSql(linhas);
        m_query->open();
    });
    return true;
}

QVariant TBasePesquisa::ValorAtual(int coluna) const
{
    const db::DataSet* dados = m_modelo->DataSet();
    const int linha = m_grade->LinhaAtual();
    // A negative row means the grid has no current one; a closed or absent data set also gives a
    // null value.
    if (dados == nullptr || !dados->isActive() || linha < 0)
        return QVariant();
    return dados->value(linha, coluna);
}

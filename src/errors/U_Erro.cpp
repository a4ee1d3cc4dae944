/*
 * Presents an escaped exception to the user in a frameless modal window. handle passes the error
 * to Translate, which picks one of two paths from the error text. Text carrying the accounting
 * marker goes to ProcessaContabilizacao, which shows the recorded inconsistencies in their own
 * dialog, while other text is exchanged for a user message by MensagemErro. A message to display
 * ends in MostraMensagem, which blocks until the window closes. sMensagemTecnica has to be filled
 * before that call, because the copy command reads it while the window is open.
 */
#include "errors/U_Erro.h"

#include "data/StatementCatalogue.h"
#include "data/U_Datamodule_Library.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/query.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <memory>

TF_Erro* F_Erro = nullptr;

namespace {

// Constant expressions: the window is built while the library loads.
constexpr QColor kMarinho(0, 0, 128);
// Looked for anywhere in the raw error text, with matching case, to send the error down the
// accounting path.
constexpr QLatin1String kMarcaContabilizacao{"CTB_ONLINE"};

// The tinted band fades to white at x = 150, just left of the memo at x = 159. A one pixel pen
// makes drawRect cover one pixel more than the rectangle's size, hence the subtraction: for 479 x
// 208 the rectangle is 478 x 207 and its right edge lands on column 478, the last one.
QPixmap Fundo(const QSize& tamanho)
{
    QPixmap fundo(tamanho);
    fundo.fill(Qt::white);
    QPainter pintor(&fundo);
    QLinearGradient faixa(0, 0, 150, 0);
    faixa.setColorAt(0.0, QColor(214, 222, 240));
    faixa.setColorAt(1.0, Qt::white);
    pintor.fillRect(QRect(0, 0, 150, tamanho.height()), faixa);
    pintor.setPen(QPen(kMarinho, 1));
    pintor.drawRect(QRect(QPoint(0, 0), tamanho - QSize(1, 1)));
    return fundo;
}

// The text of the exception being handled.
QString FalhaAtual()
{
    // A bare throw raises the current exception again so that its type can be examined. This works
    // only while a catch block is running; called elsewhere it would end the program.
    try {
        throw;
    } catch (const std::exception& falha) {
        return QString::fromUtf8(falha.what());
    } catch (...) {
        return QStringLiteral("erro desconhecido");
    }
}

// A query on "Data_Base" holding the catalogue's statement.
std::unique_ptr<db::Query> Comando(const QString& nome)
{
    auto query = std::make_unique<db::Query>();
    query->setDatabaseName(QString::fromLatin1(DataBaseName));
    SetCatalogueSql(*query, nome);
    return query;
}

} // namespace

TF_Erro::TF_Erro(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , Image_Fundo(new QLabel(this))
    , Image_Icone(new QLabel(this))
    , Memo1(new QPlainTextEdit(this))
    , B_OK(new QPushButton(QStringLiteral("&OK"), this))
    , PopupMenu1(new QMenu(this))
    , CopiarInformacoesTecnicas1(new QAction(QStringLiteral("Copiar informações técnicas"), this))
    , Fechar1(new QAction(QStringLiteral("Fechar"), this))
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);
    setAutoFillBackground(true);

    Image_Fundo->setObjectName(QStringLiteral("Image_Fundo"));
    Image_Fundo->setGeometry(rect());
    Image_Fundo->setPixmap(Fundo(size()));

    Image_Icone->setObjectName(QStringLiteral("Image_Icone"));
    Image_Icone->setGeometry(164, 14, 53, 57);
    Image_Icone->setAlignment(Qt::AlignCenter);
    Image_Icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    ArrumaMemo();
    ArrumaBotaoOK();
    ArrumaMenu();

    ui::connectGuarded(B_OK, &QPushButton::clicked, this, [this] { B_OKClick(B_OK); });
    ui::connectGuarded(Fechar1, &QAction::triggered, this, [this] { Fechar1Click(Fechar1); });
    ui::connectGuarded(CopiarInformacoesTecnicas1, &QAction::triggered, this,
                       [this] { CopiarInformacoesTecnicas1Click(CopiarInformacoesTecnicas1); });
}

// The message: navy on white, read-only, with the window's menu on a right click.
void TF_Erro::ArrumaMemo()
{
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    QPalette texto = Memo1->palette();
    texto.setColor(QPalette::Text, kMarinho);
    texto.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(texto);
    // The editor's standard menu gives way to a signal. Its position arrives in viewport
    // coordinates, and mapping it from Memo1 itself holds because the memo has no frame to offset
    // the viewport.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, PopupMenu1,
            [this](const QPoint& posicao) { PopupMenu1->popup(Memo1->mapToGlobal(posicao)); });
}

// "&OK" as a flat navy link that never takes the focus.
void TF_Erro::ArrumaBotaoOK()
{
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_OK->setGeometry(270, 169, 100, 25);
    B_OK->setFlat(true);
    // QDialog would otherwise let Return press this button by itself; here Return and Enter reach
    // it through the shortcuts of Fechar1.
    B_OK->setAutoDefault(false);
    // The focus stays in the memo, so the keyboard can scroll a long message.
    B_OK->setFocusPolicy(Qt::NoFocus);
    B_OK->setCursor(Qt::PointingHandCursor);
    QFont negrito = B_OK->font();
    negrito.setBold(true);
    B_OK->setFont(negrito);
    QPalette legenda = B_OK->palette();
    legenda.setColor(QPalette::ButtonText, kMarinho);
    B_OK->setPalette(legenda);
}

void TF_Erro::ArrumaMenu()
{
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    CopiarInformacoesTecnicas1->setObjectName(QStringLiteral("CopiarInformacoesTecnicas1"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Qt tells the main Return key from the keypad's Enter, so both are listed.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    PopupMenu1->addAction(CopiarInformacoesTecnicas1);
    PopupMenu1->addAction(Fechar1);
    // A shortcut works only for an action on a widget of the window, not on a hidden menu.
    addAction(Fechar1);
}

// The hook is withdrawn only if it is still this window; one installed since then stays in place.
TF_Erro::~TF_Erro()
{
    // No hook may outlive the window it calls.
    if (&ui::ExceptionHook::current() == this)
        ui::ExceptionHook::replace(nullptr);
}

void TF_Erro::handle(QObject* sender, const std::exception& error)
{
    Translate(sender, error);
}

// The sender plays no part in the choice of message.
void TF_Erro::Translate(QObject*, const std::exception& E)
{
    const QString texto = QString::fromUtf8(E.what());
    if (texto.contains(kMarcaContabilizacao, Qt::CaseSensitive)) {
        QStringList falhas;
        // True means that both blocks ran without failure, so the list was shown or was empty and
        // there is nothing left to report.
        if (ProcessaContabilizacao(falhas))
            return;
        // The inconsistencies could not be listed: the user still learns that the accounting failed.
        sMensagemTecnica = texto + QStringLiteral("\n\n") + falhas.join(QLatin1Char('\n'));
        // The raw text is shown without a database lookup on this path.
        MostraMensagem(texto);
        return;
    }
    // Stored before the lookup, so that a failure there can be appended to the original text.
    sMensagemTecnica = texto;
    QString mensagem;
    try {
        mensagem = MensagemErro(texto);
    } catch (...) {
        // Typically the error being handled is the lost connection itself: the raw text is all
        // there is to show, and the lookup's failure goes with the technical information.
        mensagem = texto;
        sMensagemTecnica += QStringLiteral("\n\nFalha ao obter a mensagem do erro: ") + FalhaAtual();
    }
    MostraMensagem(mensagem);
}

// The raw text is bound as a value to the parameter named "1", so quotes inside it cannot disturb
// the statement. The answer is read from the field "mensagem".
QString TF_Erro::MensagemErro(const QString& texto)
{
    const auto query = Comando(QStringLiteral("Erro.MensagemErro"));
    query->param(QStringLiteral("1")).setText(texto);
    query->open();
    return query->fieldByName(QStringLiteral("mensagem")).asString();
}

// Two separate try blocks make the clearing run even when recording or listing fails. If both
// parts fail, falhas receives two entries in that order, and Translate joins them into the
// technical text.
bool TF_Erro::ProcessaContabilizacao(QStringList& falhas)
{
    try {
        ExecutaBloco(QStringLiteral("Erro.GravaInconsistencia"));
        // Parented to this window's owner, because the error window itself is not opened for a
        // successful listing.
        TF_ProcessarContabilizacaoInconsistencia janela(parentWidget());
        janela.ReabreLista();
        // exec blocks until the user closes the list, so the records are cleared after they have
        // been read, not underneath the open grid.
        if (!janela.Q_Inconsistencia->isEmpty())
            janela.exec();
    } catch (...) {
        falhas << QStringLiteral("Falha ao listar as inconsistências contábeis: ") + FalhaAtual();
    }
    try {
        ExecutaBloco(QStringLiteral("Erro.ZeraInconsistencia"));
    } catch (...) {
        falhas << QStringLiteral("Falha ao limpar as inconsistências contábeis: ") + FalhaAtual();
    }
    return falhas.isEmpty();
}

// The query is a temporary and is destroyed as soon as the statement has run.
void TF_Erro::ExecutaBloco(const QString& comando)
{
    Comando(comando)->execute();
}

void TF_Erro::MostraMensagem(const QString& mensagem)
{
    Memo1->setPlainText(mensagem);
    Memo1->moveCursor(QTextCursor::Start);
    exec();
}

void TF_Erro::B_OKClick(QObject*)
{
    // done ends the modal loop directly. Going through close or reject would leave the window
    // open, because reject is overridden to do nothing.
    done(QDialog::Accepted);
}

void TF_Erro::Fechar1Click(QObject*)
{
    B_OK->click();
}

void TF_Erro::CopiarInformacoesTecnicas1Click(QObject*)
{
    // toPlainText separates lines with a bare line feed, so the displayed message is converted to
    // match the line ends of the headings around it.
    const QString fimDeLinha = QStringLiteral("\r\n");
    QString exibida = Memo1->toPlainText();
    exibida.replace(QLatin1Char('\n'), fimDeLinha);
    ui::setClipboardText(QStringLiteral("****** Mensagem Exibida ******") + fimDeLinha + exibida + fimDeLinha
                         + fimDeLinha + QStringLiteral("****** Mensagem Técnica ******") + fimDeLinha
                         + sMensagemTecnica + fimDeLinha);
}

// QDialog routes both Esc and a close request here; with an empty body the window stays open.
void TF_Erro::reject() {}

// Centres by subtracting half the window from the middle of the usable screen area. For 479 x 208
// on a free area of 1920 x 1040 starting at 0,0 that is 959 - 239 = 720 and 519 - 103 = 416.
void TF_Erro::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    Memo1->setFocus();
}

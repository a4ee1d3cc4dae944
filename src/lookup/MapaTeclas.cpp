/*
 * Catches key presses in a window's controls and triggers the action bound to the key. The
 * bindings made with Liga are searched from the control that got the event up through its parents,
 * so an inner scope overrides an outer one.
 */
#include "lookup/MapaTeclas.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

TMapaTeclas::TMapaTeclas(QWidget* janela)
    : QObject(janela)
    , m_janela(janela)
{}

void TMapaTeclas::Liga(QWidget* escopo, int tecla, QAction* acao)
{
    m_ligacoes.push_back({escopo, tecla, acao});
}

void TMapaTeclas::Instala()
{
    // Controls created after this call get no filter, whereas bindings added later still work, as
    // they are looked up at each key press.
    m_janela->installEventFilter(this);
    for (QWidget* filho : m_janela->findChildren<QWidget*>())
        filho->installEventFilter(this);
}

const TMapaTeclas::TLigacao* TMapaTeclas::Procura(QWidget* origem, int tecla) const
{
    for (QWidget* escopo = origem; escopo != nullptr; escopo = escopo->parentWidget()) {
        // Within one scope the earliest binding of a key wins.
        for (const TLigacao& ligacao : m_ligacoes) {
            if (ligacao.Escopo == escopo && ligacao.Tecla == tecla)
                return &ligacao;
        }
        if (escopo == m_janela)
            break;
    }
    return nullptr;
}

bool TMapaTeclas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
        return false;
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    // The keypad modifier is not tested, so the keypad's Enter gets through and becomes Return
    // below.
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    const int codigo = tecla->key() == Qt::Key_Enter ? Qt::Key_Return : tecla->key();
    const TLigacao* ligacao = Procura(static_cast<QWidget*>(objeto), codigo);
    if (ligacao == nullptr)
        return false;
    if (ligacao->Acao != nullptr && ligacao->Acao->isEnabled())
        ligacao->Acao->trigger();
    // True stops the event here, so the control never sees a bound key.
    return true;
}

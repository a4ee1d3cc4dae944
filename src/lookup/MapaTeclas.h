#pragma once

#include <QObject>

#include <vector>

class QAction;
class QWidget;

// The key tables of a window, as menus reached from its controls: a key pressed in a
// control goes to the entry bound to it in the nearest scope that has one, walking from
// the focused control out to the window. A disabled entry still takes its key.
class TMapaTeclas : public QObject
{
    Q_OBJECT

public:
    explicit TMapaTeclas(QWidget* janela);

    // Binds key (Qt::Key_Return also stands for Qt::Key_Enter) in escopo to acao; a null
    // acao takes the key and does nothing.
    void Liga(QWidget* escopo, int tecla, QAction* acao);
    // Watches the window's controls; call once they all exist.
    void Instala();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct TLigacao
    {
        QWidget* Escopo;
        int Tecla;
        QAction* Acao;
    };

    const TLigacao* Procura(QWidget* origem, int tecla) const;

    QWidget* m_janela;
    std::vector<TLigacao> m_ligacoes;
};

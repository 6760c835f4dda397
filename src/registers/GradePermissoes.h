#pragma once
// The permission grid of the users register: the tab control SSTab1 with one check box per
// position of the permission string ("chkConsulta(0)" ...), laid out from the permission
// table on its three pages, with the row labels, the column heads and the section heads.
#include "RegrasUsuario.h"
#include <QTabWidget>
#include <array>

class QCheckBox;

class GradePermissoes : public QTabWidget {
    Q_OBJECT
public:
    explicit GradePermissoes(QWidget* parent = nullptr);

    QCheckBox* caixa(ColunaPermissao coluna, int indice) const;
    QCheckBox* caixaDaPosicao(int posicao) const;
    // Every box clear.
    void limpa();
    // The boxes from a stored string (every box cleared first).
    void mostra(const QString& permissoes);
    // The string of the boxes, kPosicoesPermissao characters.
    QString monta() const;
    // Ticks or clears every box of one array.
    void marcaColuna(ColunaPermissao coluna, bool marcado);
    // The first box of a page: chkConsulta(0), chkProcesso(0), chkProcesso(18).
    QCheckBox* primeiraDaPagina(int pagina) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montaCadastros(QWidget* pagina);
    void montaProcessos(QWidget* pagina, int numero);

    std::array<QList<QCheckBox*>, kColunasPermissao> m_caixas;
};

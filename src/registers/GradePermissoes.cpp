/*
 * Lays out the permission check boxes on three tabs and converts between their ticks and the
 * permission string. The constructor builds every page from the row tables and stores each box in
 * m_caixas by column and index; the other methods then reach the boxes through that store. A
 * position in the string, counted from 1, is translated by CaixaDaPosicao into column and index,
 * so mostra and monta mirror each other. Filling, clearing and marking thus work on the widgets
 * alone, and monta reads the result from them.
 */
#include "GradePermissoes.h"
#include "shell/AjusteTexto.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Twips.h"
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>

namespace {

constexpr int kAlturaLinha = 255;
constexpr int kLarguraLado = 2700;
constexpr int kLarguraRotulo = 1380;
constexpr int kLarguraCaixa = 255;

QLabel* rotulo(const QString& texto, QWidget* pai, int x, int y, int largura) {
    return ui::label(pai, {}, texto, {x, y, largura, kAlturaLinha});
}

// "chkConsulta(0)": the array's name and the box's index.
QString nomeCaixa(const CaixaPermissao& c) {
    return QStringLiteral("%1(%2)").arg(NomeColuna(c.coluna)).arg(c.indice);
}

} // namespace

GradePermissoes::GradePermissoes(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("SSTab1"));
    for (ColunaPermissao c : kTodasColunas) {
        // The lists get their full size before the pages are built, because the builders assign by
        // index and do not append. Each slot must receive its box there, as limpa and marcaColuna
        // use the pointers without a test.
        auto& lista = m_caixas[static_cast<size_t>(c)];
        lista.resize(TamanhoColuna(c));
    }
    const char* const titulos[] = {"Cadastros", "Apontamentos/Relatórios", "Acessos/B.H./Ferram."};
    for (int p = 0; p < 3; ++p) {
        auto* pagina = new QWidget(this);
        if (p == 0)
            montaCadastros(pagina);
        else
            montaProcessos(pagina, p);
        AjustaAoTexto(pagina);  // labels and boxes as wide as the font draws them
        addTab(pagina, QString::fromUtf8(titulos[p]));
    }
    // The focus lands on the tab bar and not on the QTabWidget itself, so the filter goes on the
    // bar.
    tabBar()->installEventFilter(this);
}

QCheckBox* GradePermissoes::caixa(ColunaPermissao coluna, int indice) const {
    // An index outside the list gives a null pointer instead of an access out of range.
    return m_caixas[static_cast<size_t>(coluna)].value(indice);
}

QCheckBox* GradePermissoes::caixaDaPosicao(int posicao) const {
    const CaixaPermissao& c = CaixaDaPosicao(posicao);
    return caixa(c.coluna, c.indice);
}

void GradePermissoes::montaCadastros(QWidget* pagina) {
    for (int lado = 0; lado < 2; ++lado) {
        const int x0 = 60 + lado * kLarguraLado;
        const int xCaixas = x0 + kLarguraRotulo;
        for (int k = 0; k < 5; ++k)
            rotulo(LetraColuna(kTodasColunas[static_cast<size_t>(k)]), pagina,
                   xCaixas + k * kLarguraCaixa + 40, 60, kLarguraCaixa);
        int y = 60 + kAlturaLinha;
        for (const LinhaPermissao* l : LinhasNaTela(0, lado)) {
            rotulo(QString::fromUtf8(l->rotulo), pagina, x0, y, kLarguraRotulo);
            // A group row takes five consecutive positions, one box for each of C, I, A, E and L;
            // any other row has a single box.
            for (int k = 0; k < (l->grupo ? 5 : 1); ++k) {
                const int posicao = l->posicao + k;
                const CaixaPermissao& c = CaixaDaPosicao(posicao);
                // A holiday row's one box stands in the insert column.
                const int coluna = static_cast<int>(c.coluna);
                // The box stands under its heading by its column's value, so kTodasColunas must
                // follow the order of the enum. On the left side the boxes start at 60 + 1380 =
                // 1440, and column 1 is at 1440 + 255 = 1695.
                m_caixas[static_cast<size_t>(c.coluna)][c.indice] =
                    ui::checkBox(pagina, nomeCaixa(c), {},
                                 {xCaixas + coluna * kLarguraCaixa, y, kLarguraCaixa, kAlturaLinha});
            }
            y += kAlturaLinha;
        }
        if (lado == 1) {
            QGroupBox* legendas = ui::groupBox(pagina, QStringLiteral("Frame8"),
                                               QStringLiteral("Legendas"), {x0, y + 60, 2520, 900});
            const char* const textos[] = {"C = Consulta", " I = Inclusão", "A = Alteração",
                                          "E = Exclusão", "L = Listagem"};
            for (int k = 0; k < 5; ++k)
                rotulo(QString::fromUtf8(textos[k]), legendas, 120 + (k % 2) * 1200,
                       240 + (k / 2) * 210, 1200);
        }
    }
}

void GradePermissoes::montaProcessos(QWidget* pagina, int numero) {
    const int larguraRotulo = 2100;
    QFont negrito = font();
    negrito.setBold(true);
    negrito.setUnderline(true);
    for (int lado = 0; lado < 2; ++lado) {
        const int x0 = 60 + lado * kLarguraLado;
        rotulo(QStringLiteral("Processo"), pagina, x0 + larguraRotulo - 300, 60, 800);
        int y = 60 + kAlturaLinha;
        QString secao;
        for (const LinhaPermissao* l : LinhasNaTela(numero, lado)) {
            const QString s = QString::fromUtf8(l->secao);
            // A heading is drawn when the section changes and takes a line of its own. Rows
            // without a section draw none but reset the name, so the same section after them gets
            // its heading again.
            if (!s.isEmpty() && s != secao) {
                rotulo(s, pagina, x0, y, larguraRotulo)->setFont(negrito);
                y += kAlturaLinha;
            }
            secao = s;
            rotulo(QString::fromUtf8(l->rotulo), pagina, x0, y, larguraRotulo);
            const CaixaPermissao& c = CaixaDaPosicao(l->posicao);
            // The box is stored under Processo whatever column the position maps to, so the rows
            // of these pages must have positions of that column: caixaDaPosicao looks them up by
            // the mapped one.
            m_caixas[static_cast<size_t>(ColunaPermissao::Processo)][c.indice] =
                ui::checkBox(pagina, nomeCaixa(c), {},
                             {x0 + larguraRotulo, y, kLarguraCaixa, kAlturaLinha});
            y += kAlturaLinha;
        }
    }
}

void GradePermissoes::limpa() {
    for (auto& lista : m_caixas)
        for (QCheckBox* b : lista)
            b->setChecked(false);
}

void GradePermissoes::mostra(const QString& permissoes) {
    // Clearing first removes the ticks of the user shown before, since the loop below just sets
    // boxes and never clears one.
    limpa();
    const FlagsPermissao flags = LeFlagsPermissao(permissoes);
    for (int k = 1; k <= kPosicoesPermissao; ++k)
        if (flags[static_cast<size_t>(k - 1)])
            caixaDaPosicao(k)->setChecked(true);
}

QString GradePermissoes::monta() const {
    FlagsPermissao flags{};
    // Positions run from 1 and the flags from 0, so position 1 is read into flags[0], the same
    // shift that mostra uses.
    for (int k = 1; k <= kPosicoesPermissao; ++k)
        flags[static_cast<size_t>(k - 1)] = caixaDaPosicao(k)->isChecked();
    return MontaStringPermissao(flags);
}

void GradePermissoes::marcaColuna(ColunaPermissao coluna, bool marcado) {
    for (QCheckBox* b : m_caixas[static_cast<size_t>(coluna)])
        b->setChecked(marcado);
}

QCheckBox* GradePermissoes::primeiraDaPagina(int pagina) const {
    if (pagina == 0)
        return caixa(ColunaPermissao::Consulta, 0);
    // Both process pages share one column of boxes: the first starts at index 0 and the second at
    // 18. A change in the number of rows on the first page must be carried over to this 18.
    return caixa(ColunaPermissao::Processo, pagina == 1 ? 0 : 18);
}

// The tab control taking the focus hands it to the first box of the page shown.
bool GradePermissoes::eventFilter(QObject* o, QEvent* e) {
    if (o == tabBar() && e->type() == QEvent::FocusIn) {
        QCheckBox* b = primeiraDaPagina(currentIndex());
        // When the grid is disabled the focus stays on the tabs, so the pages can still be turned
        // from the keyboard.
        if (b && b->isEnabled())
            b->setFocus(Qt::OtherFocusReason);
    }
    return QTabWidget::eventFilter(o, e);
}

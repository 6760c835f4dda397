/*
 * Takes the employee listing from the options question to the finished spool. ListaEmpregados
 * presets three globals, shows the dialog modally and reads the answer back from those globals,
 * not from exec(), so the presets must come before the dialog is built. Once confirmed, it reopens
 * the caller's recordset on the full selection, and the chosen type shapes both the spool layout
 * and the walk over the rows. The result tells the caller whether its recordset was reopened.
 */
#include "FrmRelEmpregadosApontamento.h"
#include <algorithm>
#include "ListagemEmpregados.h"
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "shell/Spool.h"
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

// Each pair of radio buttons has its own group box because Qt makes sibling radio buttons exclude
// one another; under a single parent, picking an order would clear the type. A type other than "R"
// starts on Completo, an order other than "N" on Código.
FrmRelEmpregadosApontamento::FrmRelEmpregadosApontamento(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmRelEmpregadosApontamento"));
    setWindowTitle(QStringLiteral("Relatório de Empregados"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ui::twipsSize(3180, 2460));
    QGroupBox* tipo = ui::groupBox(this, QStringLiteral("Frame1"),
                                   QStringLiteral("Tipo de Relatório"), {120, 60, 1680, 1020});
    OptResumido = ui::radioButton(tipo, QStringLiteral("OptResumido"), QStringLiteral("Resumido "),
                                  {180, 300, 1380, 300});
    OptCompleto = ui::radioButton(tipo, QStringLiteral("OptCompleto"), QStringLiteral("Completo"),
                                  {180, 660, 1380, 300});
    QGroupBox* ordem = ui::groupBox(this, QStringLiteral("Frame2"),
                                    QStringLiteral("Ordem de Impressão"), {120, 1200, 1680, 1020});
    optOrdemCodigo = ui::radioButton(ordem, QStringLiteral("optOrdemCodigo"),
                                     QStringLiteral("Código"), {180, 300, 1380, 300});
    optOrdemNome = ui::radioButton(ordem, QStringLiteral("optOrdemNome"), QStringLiteral("Nome"),
                                   {180, 660, 1380, 300});
    (gTipoRelatorio == QLatin1String("R") ? OptResumido : OptCompleto)->setChecked(true);
    (gOrdemRelatorio == QLatin1String("N") ? optOrdemNome : optOrdemCodigo)->setChecked(true);

    QPushButton* confirma = ui::button(this, QStringLiteral("BtnConfirma"),
                                       QStringLiteral("&Confirma"), {1920, 180, 1140, 375});
    confirma->setDefault(true);
    BtnCancela = ui::button(this, QStringLiteral("BtnCancela"), QStringLiteral("C&ancela"),
                            {1920, 660, 1140, 375});
    // The frames as wide as their titles at the font in force ("Ordem de Impressão" is wider
    // than its frame in most fonts); the buttons and the dialog make room for them.
    int titulos = 0;
    for (QGroupBox* g : {tipo, ordem})
        titulos = std::max(titulos, g->fontMetrics().horizontalAdvance(g->title()) + ui::twips(240));
    // Both frames start equally wide, so one width stands for the two. With titles needing 130
    // pixels and frames of 112, mais is 18: the frames grow to 130, and the buttons and the
    // dialog's right edge shift by 18.
    if (const int mais = titulos - ordem->width(); mais > 0) {
        for (QGroupBox* g : {tipo, ordem})
            g->resize(g->width() + mais, g->height());
        for (QPushButton* b : {confirma, BtnCancela})
            b->move(b->x() + mais, b->y());
        setFixedSize(width() + mais, height());
    }
    // The local button confirma hides the method of the same name, hence the explicit this->.
    connect(confirma, &QPushButton::clicked, this, [this] { this->confirma(); });
    connect(BtnCancela, &QPushButton::clicked, this, [this] { this->cancela(); });
}

// The order is stored before the type is checked, but "S" only after both are known; a refusal
// leaves the dialog open and gRelatorioConfirmado unchanged.
void FrmRelEmpregadosApontamento::confirma() {
    gOrdemRelatorio = optOrdemNome->isChecked() ? QStringLiteral("N") : QStringLiteral("C");
    if (OptResumido->isChecked()) {
        gTipoRelatorio = QStringLiteral("R");
    } else if (OptCompleto->isChecked()) {
        gTipoRelatorio = QStringLiteral("C");
    } else {
        ui::MsgBox(QStringLiteral("Escolha o tipo de relatório (Resumido ou Completo)"),
                   QStringLiteral("Tavrino"));
        return;
    }
    gRelatorioConfirmado = QStringLiteral("S");
    accept();
}

void FrmRelEmpregadosApontamento::keyPressEvent(QKeyEvent* e) {
    // The close box leaves the answer as it was; Esc is the cancel button.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // QDialog's own handling of Esc would call reject() without storing "N"; the click goes
        // through cancela() instead.
        BtnCancela->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FrmRelEmpregadosApontamento::cancela() {
    gRelatorioConfirmado = QStringLiteral("N");
    reject();
}

bool ListaEmpregados(db::Recordset& rsPrincipal, int empresa, const Condicao& estruturas,
                     const std::function<ReferenciasListagem()>& referencias) {
    const QString vazio = QStringLiteral("Nenhum Empregado a Listar");
    const QString titulo = QStringLiteral("Empregados");
    if (!rsPrincipal.isOpen() || rsPrincipal.recordCount() == 0) {
        ui::MsgBox(vazio, titulo, ui::Icone::Informacao);
        return false;
    }
    // With "N" in place beforehand, the close box, which stores nothing, ends as a refusal at the
    // test after exec().
    gTipoRelatorio = QStringLiteral("R");
    gRelatorioConfirmado = QStringLiteral("N");
    gOrdemRelatorio = QStringLiteral("N");
    {
        FrmRelEmpregadosApontamento d(QApplication::activeWindow());
        d.exec();
    }
    if (gRelatorioConfirmado == QLatin1String("N")) return false;

    const bool completo = gTipoRelatorio == QLatin1String("C");
    const ReferenciasListagem refs =
        referencias ? referencias() : CarregaReferenciasListagem(gConexao, empresa);
    // Bound by position: the company first, then the values of the structure condition. Company 7
    // with values 3 and 5 gives 7, 3, 5.
    QVariantList valores{empresa};
    valores += estruturas.valores;
    rsPrincipal.open(gConexao,
                     ConsultaListagemEmpregados(estruturas.sql, gOrdemRelatorio == QLatin1String("N")),
                     valores);
    if (rsPrincipal.recordCount() == 0) {
        // The company was changed or its employees removed since the window opened.
        ui::MsgBox(vazio, titulo, ui::Icone::Informacao);
        // True although nothing was listed, because the caller's earlier selection has already
        // been replaced.
        return true;
    }
    Spool rel(TituloListagemEmpregados(completo), {}, LayoutListagemEmpregados(completo));
    // If the spool does not start, the rows are still run through, so the recordset ends after its
    // last row as the caller expects.
    if (!rel.inicia()) {
        while (!rsPrincipal.eof()) rsPrincipal.moveNext();
        return true;
    }
    PercorreListagemEmpregados(rsPrincipal, completo, refs,
                               [&rel](const QStringList& b) { return rel.escreve(b); });
    rel.conclui(completo ? QStringLiteral("COMPLETO-TODOS") : QStringLiteral("RESUMO-TODOS"));
    return true;
}

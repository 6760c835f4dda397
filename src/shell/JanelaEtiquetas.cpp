/*
 * Lays label rows out on sheets and shows them in a print preview. mostra sets up the printer and
 * dialog, and each paint request runs desenha, which takes the band positions from FaixasNaFolha
 * and draws the text. Positions are kept in twips and turned into device units only when drawing.
 */
#include "JanelaEtiquetas.h"
#include "platform/print/PagePrinter.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

namespace {
constexpr double kTwipsPolegada = 1440.0;
}

std::vector<FaixaNaFolha> FaixasNaFolha(double alturaFolha, const relatorios::GeometriaEtiquetas& g,
                                        size_t linhas) {
    const double util = alturaFolha - g.margemSuperior - g.margemInferior;
    // At least 1, because the loop divides by it. With a 15840 twip sheet, margins of 720 and
    // bands of 1440, 10 rows fit, so row 12 goes to sheet 1 at 720 + 2 * 1440 = 3600.
    const int porFolha = g.alturaFaixa > 0 ? std::max(1, static_cast<int>(util / g.alturaFaixa)) : 1;
    std::vector<FaixaNaFolha> f(linhas);
    for (size_t i = 0; i < linhas; ++i) {
        const int n = static_cast<int>(i);
        f[i] = {n / porFolha, g.margemSuperior + (n % porFolha) * g.alturaFaixa};
    }
    return f;
}

void JanelaEtiquetas::desenha(QPrinter& printer, QPainter& painter,
                              const relatorios::GeometriaEtiquetas& g,
                              const std::vector<relatorios::LinhaEtiquetas>& linhas) {
    // A point is 20 twips, so a Letter sheet of 612 x 792 points gives 12240 x 15840.
    const QSizeF folha = printer.pageLayout().fullRectPoints().size() * (kTwipsPolegada / 72.0);
    const double escala = printer.resolution() / kTwipsPolegada;  // device units a twip
    const double metade = (folha.width() - g.margemEsquerda - g.margemDireita) / 2.0;
    const double linha = g.alturaFaixa / 6.0;
    // The fixed-pitch font at the size at which 31 characters take the half width (and six
    // lines the band).
    QFont fonte = print::fixedFont(QStringLiteral("Courier New"), 10);
    const QFontMetricsF m10(fonte, &printer);
    const double largura31 = m10.horizontalAdvance(QString(relatorios::kLarguraEtiqueta, 'M'));
    // Text size grows about linearly, so the 10 point measurements are scaled and the tighter
    // limit wins. If width allows 15.2 points and height 10.1, the font gets 10.1.
    const double pontos = std::min(10.0 * metade * escala * 0.98 / largura31,
                                   10.0 * linha * escala * 0.95 / m10.height());
    fonte.setPointSizeF(std::max(1.0, pontos));
    painter.setFont(fonte);
    const QFontMetricsF m(fonte, &printer);
    const std::vector<FaixaNaFolha> faixas = FaixasNaFolha(folha.height(), g, linhas.size());
    for (size_t i = 0; i < linhas.size(); ++i) {
        // The first sheet is already begun by the painter, so only a change of sheet asks for a
        // new page.
        if (i > 0 && faixas[i].folha != faixas[i - 1].folha) printer.newPage();
        for (int lado = 0; lado < 2; ++lado) {
            const relatorios::Etiqueta& e = lado == 0 ? linhas[i].esquerda : linhas[i].direita;
            const double x = (g.margemEsquerda + lado * metade) * escala;
            for (int l = 0; l < 6; ++l)
                painter.drawText(QPointF(x, (faixas[i].topo + l * linha) * escala + m.ascent()),
                                 e.linhas[static_cast<size_t>(l)]);
        }
    }
}

void JanelaEtiquetas::mostra(const relatorios::GeometriaEtiquetas& g,
                             const std::vector<relatorios::LinhaEtiquetas>& linhas) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(g.papelCarta ? QPageSize::Letter : QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // Puts the origin at the paper's edge, from which the model's margins are measured.
    printer.setFullPage(true);
    QPrintPreviewDialog janela(&printer);
    janela.setObjectName(QStringLiteral("RelatorioEtiquetas"));
    janela.setWindowTitle(QStringLiteral("Etiquetas"));
    // The captured references stay valid because exec returns only once the preview is closed.
    // Drawing uses the printer handed in, so its current paper and resolution apply.
    QObject::connect(&janela, &QPrintPreviewDialog::paintRequested, &janela, [&](QPrinter* p) {
        QPainter painter(p);
        desenha(*p, painter, g, linhas);
    });
    janela.setWindowState(Qt::WindowMaximized);
    janela.exec();
}

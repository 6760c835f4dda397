/*
 * Shows a spool of fixed-size records page by page, and prints, searches or saves it. carrega
 * copies the page table and opens the spool; registro then reads single records for every other
 * operation. Page p covers the records from m_inicioPagina[p] up to, but not including,
 * m_inicioPagina[p + 1]. Toolbar words arrive in BarraFer: those that need input open a strip of
 * boxes through abreFaixa, and "confirmar" runs the operation kept in mOperacao. mBotoes holds the
 * toolbar's flags and also tells whether a strip is open.
 */
#include "frmRelatorio.h"
#include <algorithm>
#include "core/Globals.h"
#include "ImpressaoConsole.h"
#include "ImpressaoDireta.h"
#include "MDIPrincipalPonto.h"
#include "platform/text/NumeroInicial.h"
#include "RegistroJanelas.h"
#include "Spool.h"
#include "platform/print/PagePrinter.h"
#include "platform/print/PrinterList.h"
#include "platform/text/GravacaoArquivo.h"
#include "platform/text/Text.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Ocupado.h"
#include "platform/ui/Twips.h"
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <cmath>

// Browsing also offers the save as text ("gravar").
const QString frmRelatorio::kBotoesNavegacao = QStringLiteral("SSSSSNNNNNNNSNNSSS");
// Doubles as the mark of an open strip: confirma acts only while mBotoes holds this value.
const QString frmRelatorio::kBotoesFaixa = QStringLiteral("NNNNNNNNNNNNNSSNNN");

namespace {

const QString kNome = QStringLiteral("frmRelatorio");
const QString kOperacaoImprimir = QStringLiteral("IMPRIMIR");
const QString kOperacaoPesquisar = QStringLiteral("PESQUISAR");
const QString kOperacaoGravar = QStringLiteral("GRAVAR");
constexpr int kFolgaFaixa = 6;  // pixels between a strip's label and its box

// The number a typed text begins with (blanks before it ignored), rounded to a whole number;
// text that is not a number counts as 0. Kept within 32 bits.
qint64 NumeroDigitado(const QString& texto) {
    // In the default rounding mode halves go to the even number: "2,5" gives 2 and "3,5" gives 4.
    const double r =
        std::nearbyint(NumeroInicial(texto, Brancos::Iniciais, Decimais::Virgula));
    // The clamp comes before the cast, because converting a double that does not fit the integer
    // type is undefined.
    return static_cast<qint64>(std::clamp(r, -2147483648.0, 2147483647.0));
}

} // namespace

// Builds the controls and then loads the spool, so the listing must have been written before the
// window is created. A spool that can't be opened does not stop the construction; the creator
// finds out through spoolAberto().
frmRelatorio::frmRelatorio(QWidget* parent) : QWidget(parent) {
    setObjectName(kNome);
    setWindowTitle(QStringLiteral("Visualização de Relatórios"));

    txtRelatorio = new QPlainTextEdit(this);
    txtRelatorio->setObjectName(QStringLiteral("txtRelatorio"));
    txtRelatorio->setFont(print::fixedFont(QStringLiteral("Courier New"), 8.25));
    txtRelatorio->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtRelatorio->setReadOnly(true);
    txtRelatorio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRelatorio->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    lblPagina = ui::label(this, "lblPagina", QStringLiteral("Página: "));
    txtPagina = ui::lineEdit(this, "txtPagina");
    txtPagina->setEnabled(false);

    lblSelPaginas = ui::label(this, "lblSelPaginas", QStringLiteral("Imprimir Páginas: "));
    txtPagDe = ui::lineEdit(this, "txtPagDe");
    lblAte = ui::label(this, "lblAte", QStringLiteral("até"));
    txtPagAte = ui::lineEdit(this, "txtPagAte");
    lblnCopias = ui::label(this, "lblnCopias", QStringLiteral("Número de Cópias: "));
    txtnCopias = ui::lineEdit(this, "txtnCopias");
    lblProcurar = ui::label(this, "lblProcurar", QStringLiteral("Procurar por: "));
    txtArqTexto = ui::lineEdit(this, "txtArqTexto");
    lblNomeArq = ui::label(this, "lblNomeArq", QStringLiteral("Nome do Arquivo:"));
    // No layout manages these controls. They get their sizes here, and abreFaixa later only moves
    // them, using these widths to keep them from overlapping.
    for (QWidget* w : {static_cast<QWidget*>(lblSelPaginas), static_cast<QWidget*>(txtPagDe),
                       static_cast<QWidget*>(lblAte), static_cast<QWidget*>(txtPagAte),
                       static_cast<QWidget*>(lblnCopias), static_cast<QWidget*>(txtnCopias),
                       static_cast<QWidget*>(lblProcurar), static_cast<QWidget*>(txtArqTexto),
                       static_cast<QWidget*>(lblNomeArq)}) {
        w->hide();
        w->resize(w == txtArqTexto ? ui::twips(4000) : w->sizeHint().width(),
                  w->sizeHint().height());
    }
    // The three number boxes drop the width the loop gave them and keep a narrow one.
    for (QLineEdit* e : {txtPagDe, txtPagAte, txtnCopias})
        e->resize(ui::twips(600), e->sizeHint().height());
    txtPagina->resize(ui::twips(1000), txtPagina->sizeHint().height());

    resize(ui::twipsSize(12000, 7500));
    carrega();
}

frmRelatorio::~frmRelatorio() {
    // Covers a window destroyed without having been closed, which gets no closeEvent.
    if (m_spool.isOpen())
        m_spool.close();
}

void frmRelatorio::carrega() {
    mBotoes = kBotoesNavegacao;
    ::SetBarraFer(mBotoes);
    // The page starts and count as the listing left them; later listings and in-window
    // previews overwrite the shared table, never this copy.
    m_totalPaginas = gTotalPaginas;
    m_inicioPagina = QVector<std::int32_t>(gInicioPagina.begin(), gInicioPagina.end());
    // The end of a page is read from the entry after it, so the last page needs one entry more: 3
    // pages take entries 0 to 4, five in all. The total must be copied before this line.
    m_inicioPagina.resize(m_totalPaginas + 2);
    // A QFile must not be given a name while it is open, and a reload arrives here with the
    // previous spool still open.
    if (m_spool.isOpen())
        m_spool.close();
    m_spool.setFileName(kArquivoSpool);
    // A failure is only reported here: with the spool closed, registro gives empty texts and the
    // pages show blank lines.
    if (!m_spool.open(QIODevice::ReadOnly))
        ui::MsgBox(QStringLiteral("Não foi possível abrir o arquivo de relatório \"%1\": %2")
                       .arg(kArquivoSpool, m_spool.errorString()),
                   QStringLiteral("Tavrino"));
    mPaginaAtual = 1;
    // Records count from 1, so 0 means nothing found. A number kept from the previous listing
    // would select an unrelated line.
    mRegistroAchado = 0;
    mostraPagina(mPaginaAtual);
}

// The strip goes first because its boxes may hold values of the old listing, such as the last page
// proposed for printing.
void frmRelatorio::Recarrega() {
    if (!mOperacao.isEmpty())
        fechaFaixa();
    carrega();
}

void frmRelatorio::Ativacao() {
    // Outside an MDI subwindow the cast gives null, and only the toolbar flags are handed over.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized()) {
        sub->move(0, 0);
        sub->showMaximized();
    }
    ::SetBarraFer(mBotoes);
}

// Reads one record by its number, counted from 1: record 3 starts after 2 whole records. The
// number is widened to 64 bits before the multiplication, so that the offset can't overflow. A
// closed spool, a number below 1 or a failed seek gives an empty text.
QString frmRelatorio::registro(std::int32_t numero) {
    if (!m_spool.isOpen() || numero < 1 ||
        !m_spool.seek(static_cast<qint64>(numero - 1) * kTamanhoRegistroSpool))
        return {};
    return text::fromCp1252(m_spool.read(kTamanhoRegistroSpool));
}

// Rebuilds the text box from the spool. A page outside 1 to m_totalPaginas shows no text, though
// the counter is still written: a listing without pages opens as "1/0".
void frmRelatorio::mostraPagina(std::int32_t pagina) {
    QString texto;
    int linhaAchada = -1;
    if (pagina >= 1 && pagina <= m_totalPaginas) {
        const std::int32_t primeiro = m_inicioPagina[pagina];
        const std::int32_t fim = m_inicioPagina[pagina + 1];
        for (std::int32_t r = primeiro; r < fim; ++r) {
            // Each record makes exactly one line, which the line number of a found record below
            // relies on.
            texto += text::trimRight(registro(r));
            texto += QLatin1Char('\n');
        }
        if (mRegistroAchado >= primeiro && mRegistroAchado < fim)
            linhaAchada = mRegistroAchado - primeiro;
    }
    txtRelatorio->setPlainText(texto);
    if (linhaAchada >= 0) {
        const QTextBlock bloco = txtRelatorio->document()->findBlockByNumber(linhaAchada);
        QTextCursor cursor(bloco);
        // The length of a block includes its line end, so the selection reaches the start of the
        // next block. There is one even after the last record, because every line was given its
        // own line feed.
        cursor.setPosition(bloco.position() + bloco.length(), QTextCursor::KeepAnchor);
        txtRelatorio->setTextCursor(cursor);
    }
    txtPagina->setText(QString::number(pagina) + QLatin1Char('/') +
                       QString::number(m_totalPaginas));
}

void frmRelatorio::BarraFer(const QString& acao) {
    if (acao == QLatin1String("primeiro")) {
        // The moves are tested first, so that a word that would not change the page does not read
        // it again.
        if (mPaginaAtual != 1) {
            mPaginaAtual = 1;
            mostraPagina(mPaginaAtual);
        }
    } else if (acao == QLatin1String("anterior")) {
        if (mPaginaAtual > 1)
            mostraPagina(--mPaginaAtual);
    } else if (acao == QLatin1String("proximo")) {
        if (mPaginaAtual < m_totalPaginas)
            mostraPagina(++mPaginaAtual);
    } else if (acao == QLatin1String("ultimo")) {
        if (mPaginaAtual != m_totalPaginas) {
            mPaginaAtual = m_totalPaginas;
            mostraPagina(mPaginaAtual);
        }
    } else if (acao == QLatin1String("procurar")) {
        abreFaixa(kOperacaoPesquisar);
    } else if (acao == QLatin1String("imprimir")) {
        abreFaixa(kOperacaoImprimir);
    } else if (acao == QLatin1String("gravar")) {
        abreFaixa(kOperacaoGravar);
    } else if (acao == QLatin1String("confirmar")) {
        confirma();
    } else if (acao == QLatin1String("cancelar")) {
        fechaFaixa();
    } else if (acao == QLatin1String("terminar")) {
        fecha();
    }
}

void frmRelatorio::abreFaixa(const QString& operacao) {
    // One strip at a time: the one shown goes before another opens.
    if (!mOperacao.isEmpty())
        fechaFaixa();
    mOperacao = operacao;
    mBotoes = kBotoesFaixa;
    ::SetBarraFer(mBotoes);
    // The strip shares the row of the page counter, whose height in the window is set by
    // resizeEvent.
    const int topoRotulo = lblPagina->y();
    const int topoCaixa = txtPagina->y();
    // Each control at its place, or right after the one before it when that one's text
    // reaches further.
    QWidget* anterior = nullptr;
    // right() is the last pixel a control occupies, hence the + 1. A label 100 pixels wide at x 4
    // ends at 103, so the next control starts at 110 or further right.
    auto poe = [&anterior](QWidget* w, int left, int top) {
        int x = ui::twips(left);
        if (anterior)
            x = std::max(x, anterior->geometry().right() + 1 + kFolgaFaixa);
        w->move(x, top);
        w->show();
        anterior = w;
    };
    if (operacao == kOperacaoPesquisar) {
        poe(lblProcurar, 60, topoRotulo);
        poe(txtArqTexto, 1020, topoCaixa);
        txtArqTexto->setFocus();
    } else if (operacao == kOperacaoImprimir) {
        poe(lblSelPaginas, 60, topoRotulo);
        poe(txtPagDe, 1260, topoCaixa);
        poe(lblAte, 1800, topoRotulo);
        poe(txtPagAte, 2100, topoCaixa);
        poe(lblnCopias, 2940, topoRotulo);
        poe(txtnCopias, 4320, topoCaixa);
        // Confirmed unchanged, these values print the whole listing once.
        txtPagDe->setText(QStringLiteral("1"));
        txtPagAte->setText(QString::number(m_totalPaginas));
        txtnCopias->setText(QStringLiteral("1"));
        txtPagDe->setFocus();
    } else {
        poe(lblNomeArq, 60, topoRotulo);
        poe(txtArqTexto, 1380, topoCaixa);
        txtArqTexto->setFocus();
        // The name may be chosen in the file chooser, which then confirms at once; cancelled,
        // the strip waits for a typed name.
        const QString escolhido = ui::Dialogs::current().saveFileName(
            QStringLiteral("Nome do Arquivo"), gPastaTrabalho,
            QStringLiteral("Texto (*.txt);;Todos os arquivos (*)"), false);
        // A saved file closes the window, so nothing follows grava here.
        if (!escolhido.isEmpty()) {
            txtArqTexto->setText(escolhido);
            grava();
        }
    }
}

// Hides the controls of the current strip and gives the browsing buttons back. mOperacao keeps its
// word, so this may run again for a strip already closed; hiding hidden controls changes nothing.
void frmRelatorio::fechaFaixa() {
    if (mOperacao == kOperacaoPesquisar) {
        lblProcurar->hide();
        txtArqTexto->hide();
    } else if (mOperacao == kOperacaoImprimir) {
        for (QWidget* w : {static_cast<QWidget*>(lblSelPaginas), static_cast<QWidget*>(txtPagDe),
                           static_cast<QWidget*>(lblAte), static_cast<QWidget*>(txtPagAte),
                           static_cast<QWidget*>(lblnCopias), static_cast<QWidget*>(txtnCopias)})
            w->hide();
    } else if (mOperacao == kOperacaoGravar) {
        lblNomeArq->hide();
        txtArqTexto->hide();
    }
    mBotoes = kBotoesNavegacao;
    ::SetBarraFer(mBotoes);
}

void frmRelatorio::confirma() {
    // mOperacao outlives its strip, so it can't tell by itself whether one is open; the button
    // flags do.
    if (mOperacao.isEmpty() || mBotoes != kBotoesFaixa)
        return;  // no strip open: nothing to confirm
    if (mOperacao == kOperacaoImprimir)
        imprime();
    else if (mOperacao == kOperacaoPesquisar)
        pesquisa();
    else if (mOperacao == kOperacaoGravar)
        grava();
}

// Prints the chosen pages by one of two routes: raw text sent page by page to gImpressoraTexto, or
// a single document drawn by the PagePrinter, for the current printer or a PDF file. The strip and
// the window close afterwards.
void frmRelatorio::imprime() {
    // The PDF file choice prints into a file the operator names first.
    const std::optional<QString> escolhido = ArquivoPdfEscolhido();
    if (!escolhido)
        return;  // no file named: nothing printed, the strip stays open
    // An empty name means no PDF was asked for, and the current printer is used.
    const QString arquivoPdf = *escolhido;
    {
        ui::Ocupado ampulheta;
        const qint64 n = m_totalPaginas;
        // A blank box counts as 0 and so gives one copy; the upper limit is 32767.
        qint64 copias = NumeroDigitado(txtnCopias->text());
        if (copias < 1)
            copias = 1;
        copias = std::min<qint64>(copias, 32767);
        // The first page is brought within 1 to n, then the last one within the first to n. With 5
        // pages, "4" to "2" prints page 4 alone, and "9" to "12" prints page 5 alone. With no
        // pages both end at 0, and podeImprimir keeps the loop from running.
        qint64 primeira = NumeroDigitado(txtPagDe->text());
        if (primeira < 1)
            primeira = 1;
        if (primeira > n)
            primeira = n;
        qint64 ultima = NumeroDigitado(txtPagAte->text());
        if (ultima < primeira)
            ultima = primeira;
        if (ultima > n)
            ultima = n;

        // Decided once, before the loops, so all pages and copies take the same route.
        const bool texto = ImpressoraAtualTexto();
        std::unique_ptr<print::PageDocument> documento;
        bool podeImprimir = n >= 1;
        // Only the graphic route opens a document, once for all the copies. If it can't begin, the
        // reason is shown and no page is printed.
        if (podeImprimir && !texto) {
            const QString impressora = arquivoPdf.isEmpty() ? print::currentPrinterName()
                                                            : QString();
            QString erro;
            documento = print::PagePrinter::current().begin(impressora, windowTitle(),
                                                            arquivoPdf, &erro);
            if (!documento) {
                podeImprimir = false;
                ui::MsgBox(QStringLiteral("Não foi possível iniciar a impressão: %1").arg(erro),
                           QStringLiteral("Tavrino"));
            }
        }
        for (qint64 c = 0; podeImprimir && c < copias; ++c) {
            for (qint64 p = primeira; p <= ultima; ++p) {
                // Used by the text route alone: character 15, the lines of the page each ended by
                // CR LF, then character 21. Each page of each copy is sent by its own call, so 2
                // copies of 3 pages make 6.
                QString bruto(QChar(15));
                for (std::int32_t r = m_inicioPagina[p]; r < m_inicioPagina[p + 1]; ++r) {
                    const QString linha = text::trimRight(registro(r));
                    if (texto)
                        bruto += linha + QStringLiteral("\r\n");
                    else
                        documento->printLine(linha);
                }
                bruto += QChar(21);
                if (texto)
                    ImprimeDireto(gImpressoraTexto, bruto);  // a refusal is shown; go on
                else
                    documento->newPage();
            }
        }
        // The text route has no document, so the null test comes first.
        if (documento && !documento->end())
            ui::MsgBox(QStringLiteral("A impressão não pôde ser concluída."),
                       QStringLiteral("Tavrino"));
        fechaFaixa();
    }
    fecha();
}

// Looks for the typed text from record 1 on and stops at the first match, so repeating a search
// gives the same record. Upper and lower case differ, and a text that runs over from one record to
// the next is not found. Without a match the page shown stays.
void frmRelatorio::pesquisa() {
    ui::Ocupado ampulheta;
    const QString procurado = txtArqTexto->text().trimmed();
    txtArqTexto->setText(procurado);
    if (!procurado.isEmpty() && m_totalPaginas >= 1) {
        // The entry after the last page holds the first record number past the listing: with 121
        // there, the last record is 120.
        const std::int32_t ultimo = m_inicioPagina[m_totalPaginas + 1] - 1;
        for (std::int32_t r = 1; r <= ultimo; ++r) {
            if (!registro(r).contains(procurado, Qt::CaseSensitive))
                continue;
            // Finds the page that holds the record. With pages starting at 1, 61 and 121, record
            // 61 belongs to page 2, because the end of a page is not part of it.
            for (std::int32_t p = 1; p <= m_totalPaginas; ++p) {
                if (m_inicioPagina[p] <= r && r < m_inicioPagina[p + 1]) {
                    // Set before mostraPagina, which reads it to select the line.
                    mRegistroAchado = r;
                    mPaginaAtual = p;
                    mostraPagina(p);
                    break;
                }
            }
            break;
        }
    }
    fechaFaixa();
}

// Saves the whole listing, whatever page is shown. Every refusal or failure returns with the strip
// still open and the focus in the name box, so that another name can be tried; only a successful
// save closes the window.
void frmRelatorio::grava() {
    const QString nome = txtArqTexto->text().trimmed();
    // Puts the trimmed name back, so the box shows the name really used.
    txtArqTexto->setText(nome);
    if (nome.isEmpty()) {
        ui::MsgBox(QStringLiteral("Informe o nome do arquivo."), QStringLiteral("Relatório"));
        txtArqTexto->setFocus();
        return;
    }
    if (QFileInfo::exists(nome) &&
        !ui::Pergunta(QStringLiteral("Arquivo já existe. Sobrescreve ?"),
                      QStringLiteral("Relatório"))) {
        txtArqTexto->setFocus();
        return;
    }
    bool ok = true;
    QString erro;
    {
        // The inner block ends the busy state before a failure message can appear.
        ui::Ocupado ampulheta;
        // A listing without pages gives 0: the loop adds nothing and the file is written empty.
        const std::int32_t ultimo =
            m_totalPaginas >= 1 ? m_inicioPagina[m_totalPaginas + 1] - 1 : 0;
        // The contents are gathered in memory and written by one call. Unlike on screen and in
        // print, trailing blanks of the records are not cut here.
        QByteArray bytes;
        for (std::int32_t r = 1; r <= ultimo; ++r)
            bytes += RegistroSpool(registro(r)) + QByteArrayLiteral("\r\n");
        ok = text::GravaArquivoInteiro(nome, bytes, &erro);
    }
    if (!ok) {
        ui::MsgBox(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(nome, erro),
                   QStringLiteral("Relatório"));
        txtArqTexto->setFocus();
        return;
    }
    fechaFaixa();
    fecha();
}

void frmRelatorio::fecha() { close(); }

void frmRelatorio::closeEvent(QCloseEvent* e) {
    // Releases the spool file however the window was closed, by the toolbar or by its own frame.
    if (m_spool.isOpen())
        m_spool.close();
    ::SetBarraFer(QString(18, QLatin1Char('N')));
    QWidget::closeEvent(e);
}

// Lays out the text area above the bottom row by hand. Below the minimum height nothing is moved,
// since the text area would be left with no height.
void frmRelatorio::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int h = height();
    const int w = width();
    if (h <= ui::twips(1010))
        return;
    txtRelatorio->setGeometry(0, 0, std::max(0, w - ui::twips(165)), h - ui::twips(1005));
    txtPagina->move(w - ui::twips(1140), h - ui::twips(780));
    // "Página: " ends before its box whatever the font's width.
    lblPagina->move(std::min(w - ui::twips(1800), txtPagina->x() - lblPagina->width() - kFolgaFaixa),
                    h - ui::twips(780));
    // The strip controls follow the row in height only; their horizontal places belong to
    // abreFaixa. Hidden ones are moved as well.
    for (QWidget* r : {static_cast<QWidget*>(lblSelPaginas), static_cast<QWidget*>(lblAte),
                       static_cast<QWidget*>(lblnCopias), static_cast<QWidget*>(lblProcurar),
                       static_cast<QWidget*>(lblNomeArq)})
        r->move(r->x(), lblPagina->y());
    for (QWidget* c : {static_cast<QWidget*>(txtPagDe), static_cast<QWidget*>(txtPagAte),
                       static_cast<QWidget*>(txtnCopias), static_cast<QWidget*>(txtArqTexto)})
        c->move(c->x(), txtPagina->y());
}

// Registers the window's creator on the first call only. An already open preview is reloaded; a
// new one loads the spool in its constructor, so the reload is tried before AbreJanela, while no
// new window exists yet.
void MostraRelatorio() {
    if (!JanelaRegistrada(kNome)) {
        RegistraJanela(kNome, []() -> QWidget* {
            auto* janela = new frmRelatorio;
            // Giving back null instead of a window keeps an empty preview from being opened.
            if (!janela->spoolAberto()) {
                delete janela;  // the message is already shown
                return nullptr;
            }
            return janela;
        });
    }
    if (auto* aberta = qobject_cast<frmRelatorio*>(JanelaAberta(kNome)))
        aberta->Recarrega();
    AbreJanela(kNome);
}

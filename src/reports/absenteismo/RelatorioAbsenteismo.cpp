/*
 * Runs the absenteeism report from the chosen options to a printed, written or previewable result,
 * and reprints page ranges from that result. Executa counts first, then opens the output, writes
 * one of the two bodies and closes it. The output stays in m_saida afterwards, because the text,
 * page and range methods all read its preview. Those methods also rely on the options and engine
 * setting Executa stored, so a run has to come before them.
 */
#include "RelatorioAbsenteismo.h"
#include "ModeloAbsenteismo.h"
#include "PlanilhaAbsenteismo.h"
#include "platform/text/Text.h"

namespace absenteismo {

namespace {

// The file of "Arquivo        =>" is the report's only destination: the graphic pages a run
// without the preview would print go nowhere.
class SemImpressao : public relatorios::ImpressoraGrafica {
public:
    // Answering true reports the discarded page as printed, so a run to a file does not fail for
    // want of a printer.
    bool imprime(const QList<QStringList>&, const relatorios::FormatoGrafico&, QString*) override { return true; }
};

// Shared by Executa and ImprimePaginas, so a later page-range print works out its sheet length
// from the same settings as the run itself.
relatorios::OpcoesSaida Saida(const OpcoesAbsenteismo& o) {
    relatorios::OpcoesSaida s;
    s.modo = QLatin1Char('A');  // a report of its own: condensed raw print, 7 or 10 points
    s.visualisaAntes = o.visualisaAntes;
    s.matricial = o.matricial;
    s.paisagem = o.paisagem;
    s.arquivo = o.arquivo;
    s.nomeArquivo = text::trimBlanks(o.nomeArquivo);
    return s;
}

} // namespace

// The printer is held as a plain pointer and not owned: it has to outlive this object. It may be
// null, since both places that print through it directly test it first.
RelatorioAbsenteismo::RelatorioAbsenteismo(relatorios::AbreDestino abreAlvoRapido,
                                           relatorios::ImpressoraGrafica* impressora)
    : m_abreAlvo(std::move(abreAlvoRapido)), m_impressora(impressora),
      m_semImpressao(std::make_unique<SemImpressao>()) {}

RelatorioAbsenteismo::~RelatorioAbsenteismo() = default;

ResultadoAbsenteismo RelatorioAbsenteismo::Executa(db::Connection& c, const OpcoesAbsenteismo& o,
                                                   const AmbienteAbsenteismo& a) {
    m_mensagem.clear();
    m_opcoes = o;
    m_bancoDados = a.bancoDados;
    // Tested before the counting, so a missing file name costs no database work. A name made only
    // of blanks counts as missing.
    if (o.arquivo && text::trimBlanks(o.nomeArquivo).isEmpty()) {
        m_mensagem = QString::fromUtf8(kSemArquivoAbsenteismo);
        return ResultadoAbsenteismo::Recusado;
    }
    Contagem contagem;
    switch (CarregaContagem(c, {a.empresa, o.dataInicial, o.dataFinal, a.filtroEstruturas, a.valoresEstruturas,
                                a.heskul, a.legenda},
                            contagem)) {
    case FalhaContagem::SemEstrutura:
        m_mensagem = QString::fromUtf8(kSemEstruturaAbsenteismo);
        return ResultadoAbsenteismo::SemDados;
    case FalhaContagem::SemApontamento:
        m_mensagem = QString::fromUtf8(kSemApontamentoAbsenteismo);
        return ResultadoAbsenteismo::SemDados;
    case FalhaContagem::Nenhuma:
        break;
    }

    // Replaces the output of an earlier run, and with it the text and pages the accessors return.
    m_saida = std::make_unique<relatorios::SaidaConsole>(Saida(o), m_abreAlvo,
                                                         o.arquivo ? m_semImpressao.get() : m_impressora);
    if (!m_saida->inicia()) {
        // The message is copied before the reset because the output that holds it is destroyed
        // there. With m_saida null, Texto() is empty and Paginas() is 0.
        m_mensagem = m_saida->erro();
        m_saida.reset();
        return ResultadoAbsenteismo::Falhou;
    }
    const CabecalhoModelo cabecalho{o.dataInicial, o.dataFinal, a.agora};
    // The bodies' results are not kept: success or failure of the run is read from termina()
    // below. The excuses are written only after the model succeeded, as they continue on its
    // pages.
    if (o.modeloRelatorio) {
        relatorios::Paginador& pag = m_saida->paginador();
        if (ImprimeModeloRelatorio(pag, contagem, cabecalho))
            ImprimeAbonosJustificativa(pag, contagem, cabecalho);
    } else {
        ImprimePlanilha(m_saida->saida(), contagem, o.dataInicial, o.dataFinal);
    }
    const relatorios::FimSaida fim = m_saida->termina();
    if (!fim.ok) {
        m_mensagem = fim.erro;
        return ResultadoAbsenteismo::Falhou;
    }
    if (fim.mostraPrevia)
        return ResultadoAbsenteismo::Previa;
    // A graphic run prints its pages as they end; a text that began none is one page.
    const relatorios::SaidaPrevia* previa = m_saida->previa();
    // Catches the spreadsheet sent to the graphic printer: it has text but began no page, so no
    // page end has printed it. The whole text goes out here as a single page.
    if (previa && !o.arquivo && previa->paginas() == 0 && !previa->texto().isEmpty()) {
        QString erro;
        if (!m_impressora) {
            m_mensagem = QStringLiteral("Nenhuma impressora gráfica disponível.");
            return ResultadoAbsenteismo::Falhou;
        }
        if (!m_impressora->imprime({relatorios::LinhasDoTexto(previa->texto())}, m_saida->formato(), &erro)) {
            m_mensagem = erro;
            return ResultadoAbsenteismo::Falhou;
        }
    }
    return ResultadoAbsenteismo::Concluido;
}

QString RelatorioAbsenteismo::Texto() const {
    const relatorios::SaidaPrevia* previa = m_saida ? m_saida->previa() : nullptr;
    return previa ? previa->texto() : QString();
}

int RelatorioAbsenteismo::Paginas() const {
    const relatorios::SaidaPrevia* previa = m_saida ? m_saida->previa() : nullptr;
    return previa ? previa->paginas() : 0;
}

std::vector<qint64> RelatorioAbsenteismo::InicioPagina() const {
    const relatorios::SaidaPrevia* previa = m_saida ? m_saida->previa() : nullptr;
    if (!previa)
        return {};
    std::vector<qint64> tabela = previa->inicioPagina();
    // The window's table ends at the text's length, while the printing table ends one past it: for
    // 500 characters, 500 here and 501 in ImprimePaginas.
    tabela.back() = previa->texto().size();
    return tabela;
}

// An empty text has 0 pages to print; a text without page starts has 1, which lets a spreadsheet
// be printed from the preview.
int RelatorioAbsenteismo::PaginasImpressas() const {
    if (Texto().isEmpty())
        return 0;
    return std::max(1, Paginas());
}

bool RelatorioAbsenteismo::ImprimePaginas(const QString& de, const QString& ate, const QString& copias,
                                          bool matricial, QString* erro) {
    const auto falha = [&](const QString& e) {
        if (erro)
            *erro = e;
        return false;
    };
    const relatorios::SaidaPrevia* previa = m_saida ? m_saida->previa() : nullptr;
    const relatorios::FaixaPaginas faixa = relatorios::LeFaixaPaginas(de, ate, copias, PaginasImpressas());
    if (!previa || faixa.vazia())
        return falha(QString());
    const QString texto = previa->texto();
    // Page starts as the print reads them (entry n + 1 one past the end); a text that began
    // no page is page 1 from its first character.
    std::vector<qint64> inicio = previa->inicioPagina();
    // For a text of 300 characters this gives {0, 1, 301}, so pagina(1) takes 300 characters from
    // index 0.
    if (Paginas() == 0)
        inicio = {0, 1, texto.size() + 1};
    if (matricial) {
        QString e;
        // The target is opened anew for each print. Without a factory, e stays empty and the
        // general message is used.
        std::unique_ptr<relatorios::DestinoBytes> alvo = m_abreAlvo ? m_abreAlvo(&e) : nullptr;
        if (!alvo)
            return falha(e.isEmpty() ? QStringLiteral("Impressão rápida não disponível.") : e);
        const QByteArray bytes = relatorios::PaginasMatriciais(texto, inicio, faixa.de, faixa.ate, faixa.copias);
        if (!alvo->grava(bytes) || !alvo->conclui())
            return falha(alvo->erro());
        return true;
    }
    if (!m_impressora)
        return falha(QStringLiteral("Nenhuma impressora gráfica disponível."));
    // Positions are 1-based, hence the two subtractions: with page 2 starting at 2401 and page 3
    // at 4801, it takes 2400 characters from index 2400. It reads entry p + 1, so the table needs
    // one entry beyond the last page.
    const auto pagina = [&](int p) {
        const qint64 i = inicio[size_t(p)] - 1;
        return relatorios::LinhasDoTexto(QStringView(texto).mid(i, inicio[size_t(p) + 1] - 1 - i));
    };
    // Every sheet as long as the longest page of the report, its closing lines included (a
    // text that began no page flows over sheets of the page length).
    QList<QStringList> todas;
    for (int p = 1; Paginas() > 0 && p + 1 < int(inicio.size()); ++p) todas << pagina(p);
    const relatorios::FormatoGrafico formato{
        m_opcoes.paisagem ? 10 : 7, m_opcoes.paisagem, false,
        relatorios::LinhasDaFolha(relatorios::PaginaDoConsole(Saida(m_opcoes)).linhas, todas)};
    // Pages 2 to 3 in 2 copies make four jobs of one page with "SQL", and two jobs of two pages
    // otherwise. Clearing the document after each job keeps sent pages out of the next one.
    const bool porPagina = m_bancoDados == QLatin1String("SQL");
    for (int c = 0; c < faixa.copias; ++c) {
        QList<QStringList> documento;
        for (int p = faixa.de; p <= faixa.ate; ++p) {
            documento << pagina(p);
            if (porPagina || p == faixa.ate) {
                QString e;
                if (!m_impressora->imprime(documento, formato, &e))
                    return falha(e);
                documento.clear();
            }
        }
    }
    return true;
}

} // namespace absenteismo

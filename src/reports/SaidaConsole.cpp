#include "SaidaConsole.h"
#include "ArquivoProvisorio.h"
#include "platform/text/GravacaoArquivo.h"
#include "platform/text/NumeroInicial.h"
#include "platform/text/Text.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace relatorios {

namespace {

// The same lines into the preview and into the raw bytes a matrix run would write: a preview
// of raw text whose destination is a file gives that file what the matrix run gives it.
class SaidaDuplicada : public SaidaRelatorio {
public:
    SaidaDuplicada(SaidaPrevia& previa, SaidaMatricial& matricial)
        : m_previa(previa), m_matricial(matricial) {}
    bool linha(const QString& texto) override {
        return m_previa.linha(texto) && m_matricial.linha(texto);
    }
    bool linhaBytes(QByteArrayView bytes) override {
        return m_previa.linhaBytes(bytes) && m_matricial.linhaBytes(bytes);
    }
    bool linhaEmBranco() override {
        return m_previa.linhaEmBranco() && m_matricial.linhaEmBranco();
    }
    bool iniciaPagina(int pagina) override {
        m_paginas = pagina;
        return m_previa.iniciaPagina(pagina) && m_matricial.iniciaPagina(pagina);
    }
    bool termina() override { return m_previa.termina() && m_matricial.termina(); }

private:
    SaidaPrevia& m_previa;
    SaidaMatricial& m_matricial;
};

char PrimeiroControle(const OpcoesSaida& o) {
    // The absence questionnaire is at most 77 columns wide: normal width.
    return o.modo == QLatin1Char('6') ? kNormal : kCondensado;
}

// Whether a file standing under the name takes writing, leaving what it holds as it was:
// the report reaches it only at the close-out of a run that got there. A link there is not
// opened (the file replaces it); a name not taken is tried by the temporary file.
QString ProblemaDeGravacao(const QString& caminho) {
    if (!QFileInfo(caminho).isFile() || QFileInfo(caminho).isSymLink())
        return {};
    QFile f(caminho);
    if (!text::AbreParaGravar(f, text::Abertura::Existente))
        return QStringLiteral("Não foi possível abrir \"%1\" para gravação: %2")
            .arg(QDir::toNativeSeparators(caminho), text::MotivoDaGravacao(caminho, errno, QString()));
    return {};
}

int Arredonda(const QString& texto) {
    const double v = std::nearbyint(NumeroInicial(texto, Brancos::Iniciais));
    return static_cast<int>(std::clamp(v, -32768.0, 32767.0));
}

} // namespace

TipoSaida TipoDaSaida(const OpcoesSaida& o) {
    if (o.visualisaAntes) return TipoSaida::Previa;
    return o.matricial ? TipoSaida::Matricial : TipoSaida::Grafica;
}

PaginaImpressa PaginaDoConsole(const OpcoesSaida& o) {
    if (o.matricial) return PaginaDaSaida(Impressao::Matricial);
    if (o.paisagem) return PaginaDaSaida(Impressao::GraficaPaisagem);
    const bool letraGrande = o.extratoCompleto || o.modo == QLatin1Char('6') || o.etiqueta;
    return PaginaDaSaida(Impressao::GraficaRetrato, letraGrande);
}

int LinhasDaFolha(int linhasPagina, const QList<QStringList>& paginas) {
    qsizetype linhas = linhasPagina;
    for (const QStringList& p : paginas) {
        qsizetype n = p.size();
        while (n > linhas && text::trimBlanks(QStringView(p[n - 1])).isEmpty()) --n;
        linhas = std::max(linhas, n);
    }
    return static_cast<int>(linhas);
}

QStringList LinhasDoTexto(QStringView texto) {
    QStringList linhas;
    qsizetype i = 0;
    while (i < texto.size()) {
        const qsizetype fim = texto.indexOf(u"\r\n", i);
        if (fim < 0) {
            linhas << texto.mid(i).toString();
            break;
        }
        linhas << texto.mid(i, fim - i).toString();
        i = fim + 2;
    }
    return linhas;
}

FaixaPaginas LeFaixaPaginas(const QString& de, const QString& ate, const QString& copias,
                            int paginas) {
    FaixaPaginas f;
    f.copias = std::max(1, Arredonda(copias));
    if (paginas < 1) return {0, 0, f.copias};
    f.de = std::min(std::max(1, Arredonda(de)), paginas);
    f.ate = std::min(std::max(f.de, Arredonda(ate)), paginas);
    return f;
}

qint64 Procura(QStringView texto, const QString& busca, qint64 inicioSelecao,
               qint64 tamanhoSelecao) {
    const QStringView b = text::trimBlanks(QStringView(busca));
    if (b.isEmpty()) return -1;
    // Past the selection, not past the search text's length: a first search, with nothing
    // selected, must find an occurrence at the very start too.
    const qint64 inicio = std::max<qint64>(0, inicioSelecao) + std::max<qint64>(0, tamanhoSelecao);
    if (inicio >= texto.size()) return -1;
    return texto.indexOf(b, inicio, Qt::CaseSensitive);
}

// ---------------------------------------------------------------------------------------

SaidaConsole::SaidaConsole(const OpcoesSaida& opcoes, AbreDestino abreAlvoRapido,
                           ImpressoraGrafica* impressora)
    : m_opcoes(opcoes), m_tipo(TipoDaSaida(opcoes)), m_pagina(PaginaDoConsole(opcoes)),
      m_abreAlvo(std::move(abreAlvoRapido)), m_impressora(impressora) {}

SaidaConsole::~SaidaConsole() = default;

bool SaidaConsole::falha(const QString& erro) {
    if (m_erro.isEmpty()) m_erro = erro;
    return false;
}

FormatoGrafico SaidaConsole::formato() const {
    // With "Formato PDF" the whole text is one document, the time card's pages filled with
    // empty lines to one less than the PDF page length: a sheet of that many lines begins
    // each of them.
    const int linhas = m_opcoes.pdf ? m_pagina.linhasPdf - 1 : m_pagina.linhas;
    return {m_pagina.pontos > 0 ? m_pagina.pontos : 10, m_opcoes.paisagem, m_opcoes.papelCarta,
            linhas};
}

bool SaidaConsole::inicia() {
    m_erro.clear();
    if (m_tipo == TipoSaida::Matricial) {
        if (m_opcoes.arquivo) {
            auto arquivo = arquivoNomeado();
            if (!arquivo) return false;
            if (!arquivo->abre()) {
                const QString erro = arquivo->erro();
                return falha(m_provisorio ? m_provisorio->comDestino(erro) : erro);
            }
            m_alvo = std::move(arquivo);
        } else {
            QString erro;
            m_alvo = m_abreAlvo ? m_abreAlvo(&erro) : nullptr;
            if (!m_alvo)
                return falha(erro.isEmpty() ? QStringLiteral("Impressão rápida não disponível.")
                                            : erro);
        }
        m_matricial = std::make_unique<SaidaMatricial>(*m_alvo, PrimeiroControle(m_opcoes));
        if (!m_matricial->inicia()) return falha(m_matricial->erro());
    } else {
        if (m_opcoes.arquivo) {
            // Tried now, so that a file that cannot be written stops the run before it
            // starts; it gets the report's lines at the close-out.
            m_arquivo = arquivoNomeado();
            if (!m_arquivo) return false;
        }
        m_previa = std::make_unique<SaidaPrevia>();
        // A graphic report to "Arquivo        =>" goes to the file alone: nothing printed.
        if (m_tipo == TipoSaida::Grafica && !m_opcoes.pdf && !m_arquivo)
            m_previa->aoConcluirPagina = [this](int p) {
                if (m_erro.isEmpty()) imprimeGrafico({linhasDaPagina(p)});
            };
        if (m_arquivo && m_opcoes.matricial) {
            m_bytesArquivo = std::make_unique<DestinoMemoria>();
            m_matricial = std::make_unique<SaidaMatricial>(*m_bytesArquivo,
                                                           PrimeiroControle(m_opcoes));
            m_matricial->inicia();
            m_duplicada = std::make_unique<SaidaDuplicada>(*m_previa, *m_matricial);
        }
    }
    m_paginador = std::make_unique<Paginador>(saida(), m_pagina.linhas);
    m_iniciada = true;
    return true;
}

// The named file's writer: through a temporary name of its own, renamed at the close-out,
// or in place for a device node or a pipe. Nullptr, with erro(), for a file that cannot be
// written (a folder, a folder that does not exist, a file refused), which is left as it was.
std::unique_ptr<DestinoArquivo> SaidaConsole::arquivoNomeado() {
    const QString& nome = m_opcoes.nomeArquivo;
    if (!GravaPorProvisorio(nome))
        return std::make_unique<DestinoArquivo>(nome);
    const QString problema = ProblemaDeGravacao(nome);
    if (!problema.isEmpty()) {
        falha(problema);
        return nullptr;
    }
    m_provisorio = std::make_unique<ArquivoProvisorio>(nome);
    if (!m_provisorio->erro().isEmpty()) {
        falha(m_provisorio->erro());
        return nullptr;
    }
    return std::make_unique<DestinoArquivo>(m_provisorio->caminho());
}

// The named file, written whole, takes its name.
bool SaidaConsole::colocaArquivo() {
    if (!m_provisorio || !m_erro.isEmpty()) return m_erro.isEmpty();
    QString erro;
    if (!m_provisorio->coloca(&erro)) return falha(erro);
    return true;
}

void SaidaConsole::descarta() {
    if (m_provisorio) m_provisorio->descarta();
}

SaidaRelatorio& SaidaConsole::saida() {
    if (m_duplicada) return *m_duplicada;
    if (m_previa) return *m_previa;
    return *m_matricial;
}

QStringList SaidaConsole::linhasDaPagina(int pagina) const {
    return m_previa ? LinhasDoTexto(m_previa->textoPagina(pagina)) : QStringList();
}

bool SaidaConsole::imprimeGrafico(const QList<QStringList>& paginas) {
    if (!m_impressora) return falha(QStringLiteral("Nenhuma impressora gráfica disponível."));
    FormatoGrafico f = formato();
    if (!m_opcoes.pdf) {
        // Page by page: each page its own sheet, the sheets of a run alike.
        m_linhasFolha = std::max(m_linhasFolha, LinhasDaFolha(f.linhas, paginas));
        f.linhas = m_linhasFolha;
    }
    QString erro;
    if (!m_impressora->imprime(paginas, f, &erro)) return falha(erro);
    return true;
}

bool SaidaConsole::gravaArquivo() {
    if (!m_iniciada || m_arquivoGravado) return m_erro.isEmpty();
    const auto comDestino = [this](const QString& erro) {
        return m_provisorio ? m_provisorio->comDestino(erro) : erro;
    };
    if (m_tipo == TipoSaida::Matricial) {
        // The quick-print target gets its closing lines at the close-out.
        if (!m_provisorio) return m_erro.isEmpty();
        m_arquivoGravado = true;
        if (!m_matricial->termina()) return falha(comDestino(m_matricial->erro()));
        return m_erro.isEmpty();
    }
    if (!m_arquivo) return m_erro.isEmpty();
    m_arquivoGravado = true;
    saida().termina();
    const QByteArray bytes = m_bytesArquivo ? m_bytesArquivo->bytes() : text::toCp1252(m_previa->texto());
    if (!m_arquivo->abre() || !m_arquivo->grava(bytes) || !m_arquivo->conclui())
        return falha(comDestino(m_arquivo->erro()));
    return m_erro.isEmpty();
}

FimSaida SaidaConsole::termina() {
    FimSaida fim;
    if (!m_iniciada) return {false, false, m_erro};
    if (m_tipo == TipoSaida::Matricial) {
        if (m_provisorio)
            gravaArquivo();
        else if (!m_matricial->termina())
            falha(m_matricial->erro());
        colocaArquivo();
    } else {
        if (m_arquivo)
            gravaArquivo();
        else
            saida().termina();
        if (m_arquivo) colocaArquivo();
        if (m_erro.isEmpty() && !m_opcoes.etiquetasEmFolha) {
            if (m_tipo == TipoSaida::Previa) {
                fim.mostraPrevia = true;
            } else if (m_previa->paginas() > 0 && !m_arquivo) {
                if (m_opcoes.pdf)
                    imprimeGrafico({LinhasDoTexto(m_previa->texto())});
                else
                    imprimeGrafico({linhasDaPagina(m_previa->paginas())});
            }
        }
    }
    fim.ok = m_erro.isEmpty();
    fim.erro = m_erro;
    if (!fim.ok) fim.mostraPrevia = false;
    return fim;
}

bool SaidaConsole::imprimePaginas(const FaixaPaginas& faixa, QString* erro) {
    m_erro.clear();
    auto termina = [&](bool ok) {
        if (erro) *erro = m_erro;
        return ok;
    };
    if (!m_previa || faixa.vazia()) return termina(false);
    if (m_opcoes.matricial) {
        QString e;
        std::unique_ptr<DestinoBytes> alvo = m_abreAlvo ? m_abreAlvo(&e) : nullptr;
        if (!alvo)
            return termina(falha(e.isEmpty() ? QStringLiteral("Impressão rápida não disponível.")
                                             : e));
        const QByteArray bytes = PaginasMatriciais(m_previa->texto(), m_previa->inicioPagina(),
                                                   faixa.de, faixa.ate, faixa.copias);
        if (!alvo->grava(bytes) || !alvo->conclui()) return termina(falha(alvo->erro()));
        return termina(true);
    }
    if (!m_opcoes.pdf) {
        // The sheets of a range as those of the whole report.
        QList<QStringList> todas;
        for (int p = 1; p <= m_previa->paginas(); ++p) todas << linhasDaPagina(p);
        m_linhasFolha = std::max(m_linhasFolha, LinhasDaFolha(m_pagina.linhas, todas));
    }
    for (int c = 0; c < faixa.copias; ++c) {
        QList<QStringList> paginas;
        for (int p = faixa.de; p <= faixa.ate; ++p) {
            if (m_opcoes.pdf && !paginas.isEmpty())
                paginas.front() << linhasDaPagina(p);
            else
                paginas << linhasDaPagina(p);
        }
        if (!imprimeGrafico(paginas)) return termina(false);
    }
    return termina(true);
}

} // namespace relatorios

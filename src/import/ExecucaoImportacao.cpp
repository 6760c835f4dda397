#include "ExecucaoImportacao.h"
#include "platform/text/GravacaoArquivo.h"
#include "LayOutRelogio.h"
#include "ClassificacaoDia.h"
#include "ColocacaoDia.h"
#include "EnquadramentoMarcacoes.h"
#include "GravadorApontamentos.h"
#include "LeitorArquivoRelogio.h"
#include "ParesAcesso.h"
#include "platform/text/Datas.h"
#include "PreparacaoEmpregado.h"
#include "RegistrosPeriodo.h"
#include "TabelaAuxiliar.h"
#include "core/Auditoria.h"
#include "core/EmpregadosPeriodo.h"
#include "core/Globals.h"
#include "core/RegistroBloqueado.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <ctime>
#include <exception>

namespace importacao {

namespace {

// The badges of every registered employee, of every company and in any situation, as the
// run's kind of badge gives them: a punch with none of them belongs to no one.
struct CrachasCadastrados {
    QSet<qint32> numeros;
    QSet<QString> textos;
    bool tem(const MarcacaoLida& m, bool textual) const {
        return textual ? textos.contains(m.CrachaTexto.toString()) : numeros.contains(m.Cracha);
    }
};

CrachasCadastrados LeCrachasCadastrados(db::Connection& c, const ContextoImportacao& ctx) {
    CrachasCadastrados r;
    db::Recordset rs(c);
    rs.open(QStringLiteral("Select CodigoEmpregado, NumeroChapa, HabilitacaoProfissional, PISNumero, CPFNumero "
                           "from dnvEmpregados"));
    for (; !rs.eof(); rs.moveNext()) {
        EmpregadoExecucao e;
        e.CodigoEmpregado = rs.integer(QStringLiteral("CodigoEmpregado"));
        e.NumeroChapa = rs.value(QStringLiteral("NumeroChapa")).toLongLong();
        e.HabilitacaoProfissional = rs.text(QStringLiteral("HabilitacaoProfissional"));
        e.PISNumero = rs.text(QStringLiteral("PISNumero"));
        e.CPFNumero = rs.text(QStringLiteral("CPFNumero"));
        const CrachaEmpregado b = CrachaDoEmpregado(e, ctx.mIdEmpregado, ctx.ambiente.variante);
        if (!b.fora.isEmpty())
            continue;
        if (b.textual)
            r.textos.insert(b.texto);
        else
            r.numeros.insert(b.secundario > 0 ? b.secundario : qint32(b.numero));
    }
    return r;
}

const QString kPeriodoInvalido = QStringLiteral(
    "Período inválido, data final deve ser igual ou maior que data inicial !");


int intervaloLegendas = 200;  // ms
constexpr qsizetype kLegendaMaxima = 512;  // characters of a line a caption carries
// The session name of a run on PostgreSQL, followed by the user's name.
const QString kPrefixoSessao = QStringLiteral("Tavrino: ");

// Milliseconds of a coarse monotonic clock: asked on every line read and every day, it costs
// a few nanoseconds where the fine clock costs several times that, and its ticks of a few
// milliseconds are far finer than the captions' interval.
qint64 RelogioLegendas() {
    timespec t{};
#ifdef CLOCK_MONOTONIC_COARSE
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
#else
    clock_gettime(CLOCK_MONOTONIC, &t);
#endif
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The run's view of the window's Execucao: questions, messages, progress and the toolbar go
// through as they are; the captions at most a few times a second, so that a long run does
// not spend its time repainting. Without a window's Execucao nothing is shown and every
// question is answered No.
class ExecucaoLimitada final : public Execucao {
public:
    explicit ExecucaoLimitada(Execucao* janela) : m_janela(janela) {}

    // `texto` builds the caption only when it is shown.
    template <typename Texto>
    void legendaSe(Texto&& texto) {
        if (agora())
            m_janela->legenda(PainelExecucao::Progresso, texto());
    }
    void legenda(PainelExecucao p, const QString& t) override {
        if (agora())
            m_janela->legenda(p, t);
    }
    bool mostraLegenda() const override {
        return m_janela && (m_ultimaLegenda < 0 || RelogioLegendas() - m_ultimaLegenda >= intervaloLegendas);
    }
    void mensagem(const QString& t) override {
        if (!m_janela)
            return;
        AguardaOperador aguarda(m_conexao);
        m_janela->mensagem(t);
    }
    bool pergunta(const QString& t) override {
        if (!m_janela)
            return false;
        AguardaOperador aguarda(m_conexao);
        return m_janela->pergunta(t);
    }
    // The run's connection, whose idle limit a box on the screen lifts.
    void defineConexao(db::Connection* c) { m_conexao = c; }
    void progresso(qint64 atual, qint64 total) override {
        if (m_janela)
            m_janela->progresso(atual, total);
    }
    void travaBarra() override {
        if (m_janela)
            m_janela->travaBarra();
    }

private:
    bool agora() {
        if (!mostraLegenda())
            return false;
        m_ultimaLegenda = RelogioLegendas();
        return true;
    }
    // A box that waits for the operator is no hung run.
    struct AguardaOperador {
        db::Connection* c;
        explicit AguardaOperador(db::Connection* conexao) : c(conexao) {
            try {
                if (c)
                    c->pauseIdleLimit(true);
            } catch (...) {
                c = nullptr;  // a transaction already failing goes on to its own message
            }
        }
        ~AguardaOperador() {
            try {
                if (c)
                    c->pauseIdleLimit(false);
            } catch (...) {
            }
        }
    };
    Execucao* m_janela;
    db::Connection* m_conexao = nullptr;
    qint64 m_ultimaLegenda = -1;  // when a caption was last shown; none yet
};

// Puts the limited Execucao in the context for the run, and the window's back after it.
class ExecucaoDaCorrida {
public:
    explicit ExecucaoDaCorrida(ContextoImportacao& ctx)
        : m_ctx(ctx), m_janela(ctx.execucao), m_limitada(ctx.execucao) {
        m_ctx.execucao = &m_limitada;
    }
    ~ExecucaoDaCorrida() { m_ctx.execucao = m_janela; }
    ExecucaoLimitada& operator*() { return m_limitada; }

private:
    ContextoImportacao& m_ctx;
    Execucao* m_janela;
    ExecucaoLimitada m_limitada;
};

// One confirm, from its first question to its commit or rollback.
class Corrida {
public:
    Corrida(db::Connection& c, ContextoImportacao& ctx)
        : m_c(c), m_ctx(ctx), m_execucao(ctx), m_ui(*m_execucao) {
        m_ui.defineConexao(&m_c);
    }

    ResultadoExecucao confirma(const EntradaImportacao& entrada);

private:
    using Fim = ResultadoExecucao::Fim;

    bool modoImportacao() const {
        return m_modo == u"1" || m_modo == u"3" || m_modo == u"5";
    }
    bool modoCalculo() const { return m_modo == u"2" || m_modo == u"4"; }

    void gravaRelogiosMem(const QStringList& relogios);
    std::optional<ResultadoExecucao> verifica(const EntradaImportacao& entrada);
    std::optional<ResultadoExecucao> bloqueia(std::optional<db::Transaction>& t);
    QString quemProcessa(int chave);
    ResultadoExecucao falha(std::optional<db::Transaction>& t, const QString& mensagem);
    ResultadoExecucao bloqueada(std::optional<db::Transaction>& t, const db::DbError& e);
    void gravaPeriodo();
    Fim importa();
    Fim calcula();
    std::optional<ResultadoExecucao> leArquivos(const EntradaImportacao& entrada);
    void carrega();
    QVariant versaoBanco();

    static ResultadoExecucao parado(const QString& foco) { return {Fim::Parado, foco, {}}; }
    ResultadoExecucao para(const QString& mensagem, const QString& foco) {
        m_ui.mensagem(mensagem);
        return parado(foco);
    }

    db::Connection& m_c;
    ContextoImportacao& m_ctx;
    ExecucaoDaCorrida m_execucao;
    ExecucaoLimitada& m_ui;
    QString m_modo;
    LayOutRelogio m_layout;
    int m_quantidadeLayOuts = 0;
    // What an import run reads and loads before it writes: the staging of the file, the
    // reference tables, the period's stored rows (its pairs in mode "3").
    std::optional<TabelaAuxiliar> m_auxiliar;
    TabelasImportacao m_tabelas;
    std::optional<ApontamentosGravados> m_dias;
    std::optional<AcessosGravados> m_pares;
};

void Corrida::gravaRelogiosMem(const QStringList& relogios) {
    QString linha;
    for (int i = 0; i < 10; ++i) {
        const QString caixa = i < relogios.size() ? relogios[i].trimmed() : QString();
        linha += text::padCut(caixa, 2);
    }
    // A folder that cannot take the file only loses the remembered boxes of the next load.
    text::GravaArquivoInteiro(QDir(m_ctx.ambiente.pastaTrabalho).filePath(QStringLiteral("Relogios.MEM")),
                              text::toCp1252(linha + QStringLiteral("\r\n")), nullptr);
}

std::optional<ResultadoExecucao> Corrida::verifica(const EntradaImportacao& entrada) {
    const QString lista = QStringLiteral("lstLayOutRelogio");
    m_quantidadeLayOuts = m_c.scalar(QStringLiteral("SELECT count(*) FROM dnvLayOutRelogio")).toInt();
    if (m_quantidadeLayOuts == 0)
        return para(QStringLiteral("Nenhum Lay-Out de Relógio de Ponto Cadastrado!"), lista);

    db::Recordset rs(m_c);
    rs.open(QStringLiteral("SELECT * FROM dnvLayOutRelogio WHERE Codigo = ?"),
            {entrada.codigoLayOut});
    if (entrada.codigoLayOut <= 0 || rs.eof())
        return para(QStringLiteral("Lay-Out de Relógio de Ponto não Cadastrado!"), lista);
    m_layout = LayOutRelogio::DoRegistro(rs);

    const QString faltante = PosicaoFaltante(m_layout);
    if (!faltante.isEmpty())
        return para(faltante, lista);
    if (entrada.arquivo.trimmed().isEmpty())
        return para(QStringLiteral("É necessário informar o arquivo a importar !"),
                    QStringLiteral("txtArquivo"));
    if (!QFileInfo(entrada.arquivo).isFile())
        return para(QStringLiteral("Arquivo para importação não encontrado!"),
                    QStringLiteral("txtArquivo"));
    if (m_ctx.opcoes.dataFinal < m_ctx.opcoes.dataInicial)
        return para(kPeriodoInvalido, QStringLiteral("dtpDataFinal"));
    return std::nullopt;
}

// The run locks its company's row for its transaction, never waiting: another workstation
// that holds it is processing the same company. On SQLite the database's write lock is the
// lock (taken with no busy wait); the row is kept there for the other engines' sake.
std::optional<ResultadoExecucao> Corrida::bloqueia(std::optional<db::Transaction>& t) {
    const int chave = m_ctx.ambiente.variante.kolva ? -1 : m_ctx.opcoes.empresa;
    const QString insere = QStringLiteral(
        "INSERT INTO dnvBloqueioImportacao (CodigoEmpresa) SELECT CAST(? AS int) WHERE NOT EXISTS "
        "(SELECT 1 FROM dnvBloqueioImportacao WHERE CodigoEmpresa = ?)");
    const bool sqlite = m_c.engine() == db::Engine::SQLite;
    auto recusa = [&](const db::DbError& e) {
        t.reset();
        // On SQLite the refusal is the whole database's write lock, which any writing run of
        // any company holds, and the file does not tell whose it is.
        if (sqlite)
            m_ui.mensagem(QStringLiteral("O processamento da empresa %1 foi recusado de imediato, sem "
                                         "esperar: outra estação está gravando no banco de dados neste "
                                         "momento (uma importação, um cálculo do apontamento ou um "
                                         "relatório do console que grava, como o arquivo da folha ou o "
                                         "movimento mensal). Aguarde o término e confirme novamente."
                                         "\n\n%2")
                              .arg(m_ctx.opcoes.empresa)
                              .arg(e.description));
        else
            m_ui.mensagem(QStringLiteral("Outra estação está processando a empresa %1 neste momento "
                                         "(importação ou cálculo do apontamento%2). Aguarde o término "
                                         "e confirme novamente.\n\n%3")
                              .arg(m_ctx.opcoes.empresa)
                              .arg(quemProcessa(chave), e.description));
        return ResultadoExecucao{Fim::Falhou, {}, e.description};
    };
    try {
        if (!sqlite) {
            // Committed apart, so that a second workstation finds the row to wait on rather
            // than an insert of its own to collide with.
            db::Transaction curta(m_c);
            m_c.exec(insere, {chave, chave});
            curta.commit();
        }
    } catch (const db::DbError& e) {
        return falha(t, e.description);
    }
    try {
        t.emplace(m_c, db::Transaction::Lock::NoWait);
    } catch (const db::DbError& e) {
        if (sqlite)
            return recusa(e);
        return falha(t, e.description);
    }
    try {
        if (sqlite) {
            m_c.exec(insere, {chave, chave});
        } else {
            // A run that hangs is ended by the server, which frees the company (the
            // transaction's limits); the user's name goes with the session so that a refused
            // workstation learns who holds it.
            if (m_c.engine() == db::Engine::PostgreSQL)
                m_c.scalar(QStringLiteral("SELECT set_config('application_name', ?, true)"),
                           {(kPrefixoSessao + gUsuario).left(63)});
            const QString trava =
                m_c.engine() == db::Engine::PostgreSQL
                    ? QStringLiteral("SELECT CodigoEmpresa FROM dnvBloqueioImportacao WHERE "
                                     "CodigoEmpresa = ? FOR UPDATE NOWAIT")
                    : QStringLiteral("SELECT CodigoEmpresa FROM dnvBloqueioImportacao WITH "
                                     "(UPDLOCK, ROWLOCK, NOWAIT) WHERE CodigoEmpresa = ?");
            m_c.scalar(trava, {chave});
        }
    } catch (const db::DbError& e) {
        if (!sqlite)
            return recusa(e);
        return falha(t, e.description);
    }
    return std::nullopt;
}

// Who holds the company's lock row on PostgreSQL, as ", usuário X, desde dd/MM/yyyy hh:mm:ss"
// (the run's session carries the user's name, its transaction the moment it began); empty
// where the server does not tell.
QString Corrida::quemProcessa(int chave) {
    if (m_c.engine() != db::Engine::PostgreSQL)
        return {};
    try {
        db::Recordset rs(m_c);
        rs.open(QStringLiteral(
                    "SELECT a.application_name AS Sessao, "
                    "to_char(a.xact_start, 'DD/MM/YYYY HH24:MI:SS') AS Inicio "
                    "FROM dnvBloqueioImportacao b JOIN pg_locks l ON l.locktype = 'transactionid' "
                    "AND l.transactionid = b.xmax AND l.granted JOIN pg_stat_activity a ON a.pid = l.pid "
                    "WHERE b.CodigoEmpresa = ?"),
                {chave});
        if (rs.eof())
            return {};
        const QString sessao = rs.text(QStringLiteral("Sessao"));
        const QString inicio = rs.text(QStringLiteral("Inicio")).trimmed();
        QString r;
        if (sessao.startsWith(kPrefixoSessao))
            r += QStringLiteral(", usuário ") + sessao.mid(kPrefixoSessao.size());
        if (!inicio.isEmpty())
            r += QStringLiteral(", desde ") + inicio;
        return r;
    } catch (const db::DbError&) {
        return {};  // the refusal stands without the names
    }
}

ResultadoExecucao Corrida::bloqueada(std::optional<db::Transaction>& t, const db::DbError& e) {
    t.reset();  // rolls back
    m_ctx.relatorio.auditoria.clear();
    const QString mensagem = MensagemRegistroBloqueado(m_ctx.opcoes.empresa, e.lockedTable());
    m_ui.mensagem(mensagem);
    return {Fim::Falhou, {}, mensagem};
}

ResultadoExecucao Corrida::falha(std::optional<db::Transaction>& t, const QString& mensagem) {
    t.reset();  // rolls back
    // Nothing was stored, so nothing is audited.
    m_ctx.relatorio.auditoria.clear();
    m_ui.mensagem(QStringLiteral("O processamento foi interrompido e nada foi gravado.\n\n") +
                  mensagem);
    return {Fim::Falhou, {}, mensagem};
}

// The processing period that the other windows offer, in the company row (under the
// all-companies import, the row of the lowest code, which stood for every company).
void Corrida::gravaPeriodo() {
    const QVariantList periodo{text::ymd(m_ctx.opcoes.dataInicial),
                               text::ymd(m_ctx.opcoes.dataFinal)};
    if (m_ctx.mTodasEmpresas)
        m_c.exec(QStringLiteral("UPDATE dnvEmpresas SET ApontamentoInicio = ?, ApontamentoFim = ? "
                                "WHERE Codigo = (SELECT MIN(Codigo) FROM dnvEmpresas)"),
                 periodo);
    else
        m_c.exec(QStringLiteral("UPDATE dnvEmpresas SET ApontamentoInicio = ?, ApontamentoFim = ? "
                                "WHERE Codigo = ?"),
                 periodo + QVariantList{m_ctx.opcoes.empresa});
}

// Reads the run's files into the staging, before the run takes any lock. A file from which
// no line reads as a punch of the period is a wrong file: the run stops there.
std::optional<ResultadoExecucao> Corrida::leArquivos(const EntradaImportacao& entrada) {
    m_auxiliar.emplace(CrachaTexto(m_ctx.mIdEmpregado));
    TabelaAuxiliar& auxiliar = *m_auxiliar;
    FiltrosLeitura filtros;
    filtros.idEmpregado = m_ctx.mIdEmpregado;
    filtros.inicio = m_ctx.opcoes.dataInicial;
    filtros.fim = m_ctx.opcoes.dataFinal;
    filtros.relogios = entrada.relogios;
    filtros.funcao = entrada.funcao;
    LeitorArquivoRelogio leitor(m_layout, filtros);
    leitor.defineProgresso([this](qint64, const QString& texto) {
        // The line's beginning is all a caption shows; a line of megabytes is not copied.
        m_ui.legendaSe([&] { return QStringLiteral("Lendo TXT: ") + texto.left(kLegendaMaxima); });
    });
    // Staged as read: a big file's punches are held once.
    leitor.defineDestino([&auxiliar](MarcacaoLida&& m) { auxiliar.acrescenta(std::move(m)); });
    const CrachasCadastrados cadastrados = LeCrachasCadastrados(m_c, m_ctx);
    const bool textual = CrachaTexto(m_ctx.mIdEmpregado);
    leitor.defineCrachaConhecido([&](const MarcacaoLida& m) { return cadastrados.tem(m, textual); });

    const int arquivos = entrada.quantidadeDiscos > 0 ? entrada.quantidadeDiscos : 1;
    for (int k = 1; k <= arquivos; ++k) {
        if (m_quantidadeLayOuts == 1 && arquivos > 1)
            m_ui.mensagem(QStringLiteral("Insira o disquete ") + QString::number(k) +
                          QStringLiteral(" e clique em [OK] para continuar..."));
        QString nome = entrada.arquivo;
        if (k > 1 && m_quantidadeLayOuts != 1) {
            // The k-th layout's default file; only ten are held.
            if (k - 1 >= std::min<qsizetype>(10, entrada.arquivoLayOut.size()))
                break;
            nome = entrada.arquivoLayOut[k - 1];
            if (nome.trimmed().isEmpty() || !QFileInfo(nome).isFile())
                break;
        }
        QFile f(nome);
        if (!f.open(QIODevice::ReadOnly))
            throw db::DbError(0, QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                     .arg(nome, f.errorString()));
        // One punch at most a line; the file is read in pieces, never held whole.
        const qsizetype antes = auxiliar.quantidade();
        auxiliar.reserva(antes + QuantidadeLinhas(f));
        leitor.le(f, nome);
        if (auxiliar.quantidade() == antes) {
            m_auxiliar.reset();
            return para(QStringLiteral("O arquivo %1 não contém nenhuma marcação do período de %2 "
                                       "a %3: nada foi importado.")
                            .arg(QDir::toNativeSeparators(nome),
                                 m_ctx.opcoes.dataInicial.toString(QStringLiteral("dd/MM/yyyy")),
                                 m_ctx.opcoes.dataFinal.toString(QStringLiteral("dd/MM/yyyy"))),
                        QStringLiteral("txtArquivo"));
        }
    }
    m_ctx.estado.mSequencia = leitor.linhasLidas();
    for (const LinhaRelatada& l : leitor.relatadas())
        m_ctx.relatorio.linhas << l.mensagem();
    for (const LinhaRelatada& l : leitor.semEmpregado())
        m_ctx.relatorio.linhas << l.mensagem();
    // What the window says of the reading once the run has committed. A punch no employee
    // has is no punch of the period for anyone: it is counted apart.
    const qsizetype semEmpregado = leitor.semEmpregado().size();
    m_ctx.relatorio.conclusao
        << QStringLiteral("Importação concluída. Linhas lidas: %1; marcações do período: %2; %3"
                          "linhas recusadas: %4.")
               .arg(leitor.linhasLidas())
               .arg(auxiliar.quantidade() - semEmpregado)
               .arg(semEmpregado > 0 ? QStringLiteral("marcações sem empregado: %1; ").arg(semEmpregado) : QString())
               .arg(leitor.relatadas().size());
    m_ui.legenda(PainelExecucao::Progresso, QStringLiteral("Calculando Salto: "));
    auxiliar.calculaSaltos();
    return std::nullopt;
}

// The reference tables, the staging reused under the all-companies variant, the period's
// stored rows and the employees: read only, so that on SQLite they are loaded before the
// write lock is taken.
void Corrida::carrega() {
    const bool acessos = m_modo == u"3";
    m_tabelas = TabelasImportacao{};
    if (!acessos)
        CarregaTabelasImportacao(m_c, m_ctx, m_tabelas);
    if (m_ctx.estado.mJaImportado) {
        m_ctx.estado.mSequencia = 0;
        m_auxiliar = CarregaTabelaAuxiliar(m_c, CrachaTexto(m_ctx.mIdEmpregado),
                                           m_ctx.ambiente.variante.kolva ? -1 : m_ctx.opcoes.empresa);
    }
    m_dias.reset();
    m_pares.reset();
    if (acessos)
        m_pares = AcessosGravados::carrega(m_c, m_ctx);
    else
        m_dias = ApontamentosGravados::carrega(m_c, m_ctx);
    m_ctx.empregados = SelecionaEmpregados(m_c, m_ctx);
}

// A number that changes whenever another connection commits to the SQLite database.
QVariant Corrida::versaoBanco() {
    return m_c.scalar(QStringLiteral("PRAGMA data_version"));
}

Corrida::Fim Corrida::importa() {
    const int empresaAuxiliar = m_ctx.ambiente.variante.kolva ? -1 : m_ctx.opcoes.empresa;
    const bool acessos = m_modo == u"3";
    TabelaAuxiliar& auxiliar = *m_auxiliar;
    const TabelasImportacao& tabelas = m_tabelas;
    std::optional<ApontamentosGravados>& dias = m_dias;
    std::optional<AcessosGravados>& pares = m_pares;

    m_ctx.estado.mSobrescreve = false;
    m_ctx.estado.mPerguntaFeita = false;
    if (m_ctx.empregados.isEmpty()) {
        m_ui.mensagem(QStringLiteral("Nenhum empregado selecionado ..."));
        GravaTabelaAuxiliar(m_c, auxiliar, empresaAuxiliar);
        return Fim::SemEmpregados;
    }

    GravadorApontamentos gravador(m_c);
    {
        PreparacaoEmpregado preparacao(m_ctx, tabelas, auxiliar);
        const ClassificacaoDia classificacao(tabelas);
        EnquadramentoMarcacoes enquadramento(m_ctx, tabelas, auxiliar, m_layout.SentidoEntrada);
        std::optional<ColocacaoDia> colocacao;
        std::optional<ParesAcesso> formacao;
        if (acessos)
            formacao.emplace(m_ctx, *pares);
        else
            colocacao.emplace(m_ctx, *dias);

        for (const EmpregadoExecucao& e : std::as_const(m_ctx.empregados)) {
            DadosEmpregado emp;
            if (!preparacao.PreparaEmpregado(e, emp))
                continue;
            // One day's members, cleared by each day's start.
            DadosDia dia;
            for (QDate data = m_ctx.opcoes.dataInicial; data <= m_ctx.opcoes.dataFinal;
                 data = data.addDays(1)) {
                if (preparacao.IniciaDia(e, emp, data, dia)) {
                    if (acessos) {
                        enquadramento.Enquadra(e, emp, dia);
                        for (const ParAcesso& p : formacao->forma(e, dia))
                            gravador.grava(p);
                    } else {
                        classificacao.Classifica(e, dia);
                        enquadramento.Enquadra(e, emp, dia);
                        DiaImportado linha = colocacao->coloca(e, dia);
                        // The row goes to the database only: the calculation reads the period's
                        // rows back inside the transaction, and a month's rows held here as well
                        // would cost more than writing them.
                        gravador.grava(linha);
                    }
                }
                PreparacaoEmpregado::TerminaDia(emp);
            }
        }
    }

    // The staging's end state, the punches taken marked, for a later run that reuses it.
    GravaTabelaAuxiliar(m_c, auxiliar, empresaAuxiliar);
    // The staging and the period's stored rows serve the import only: the calculation after
    // it reads the rows back, and would otherwise hold them beside its own.
    m_auxiliar.reset();
    m_dias.reset();
    m_pares.reset();

    m_ctx.relatorio.auditoria << RegistroAuditoria{AcaoImportacao, ChaveExecucao(m_ctx.opcoes)};

    GanchoCalculo* gancho = CalculoInstalado();
    if (m_modo == u"1" && !m_ctx.mTodasEmpresas && gancho) {
        // Excuses go only on a calculation that completed.
        if (gancho->CalculaApontamento(m_c, m_ctx, m_ctx.execucao, m_ctx.relatorio) &&
            AbonosAposCalculo(m_ctx.opcoes))
            gancho->LancaAbonos(m_c, m_ctx, m_ctx.execucao, m_ctx.relatorio);
    }
    return Fim::Concluido;
}

Corrida::Fim Corrida::calcula() {
    GanchoCalculo* gancho = CalculoInstalado();
    // The calculation's selection is the import's: it finds them on the context.
    m_ctx.empregados = SelecionaEmpregados(m_c, m_ctx);
    m_ctx.afastamentos = CarregaAfastamentos(m_c, m_ctx.opcoes.dataInicial, m_ctx.opcoes.dataFinal,
                                             m_ctx.opcoes.empresa, m_ctx.ambiente.bancoDados);
    const bool completo = gancho->CalculaApontamento(m_c, m_ctx, m_ctx.execucao, m_ctx.relatorio);
    if (completo && AbonosAposCalculo(m_ctx.opcoes))
        gancho->LancaAbonos(m_c, m_ctx, m_ctx.execucao, m_ctx.relatorio);
    return Fim::Concluido;
}

ResultadoExecucao Corrida::confirma(const EntradaImportacao& entrada) {
    m_modo = m_ctx.opcoes.modo;
    if (m_ctx.ambiente.variante.tembris)
        gravaRelogiosMem(entrada.relogios);
    m_ctx.estado.mJaImportado = false;
    if (m_ctx.ambiente.variante.kolva && m_modo == u"1")
        m_ctx.estado.mJaImportado =
            m_ui.pergunta(QStringLiteral("Já foi importado em outra empresa este arquivo TXT ?"));

    if (modoImportacao()) {
        try {
            if (auto parou = verifica(entrada))
                return *parou;
        } catch (const db::DbError& e) {
            std::optional<db::Transaction> nenhuma;
            return falha(nenhuma, e.description);
        }
        m_ctx.mIdEmpregado = IdEmpregadoDoLayOut(
            m_layout, gIdEmpregadoPadrao.isEmpty() ? m_ctx.mIdEmpregado : gIdEmpregadoPadrao);
    } else if (modoCalculo()) {
        if (m_ctx.opcoes.dataFinal < m_ctx.opcoes.dataInicial)
            return para(kPeriodoInvalido, QStringLiteral("dtpDataFinal"));
        // Without a calculation installed the window keeps these modes disabled.
        if (!CalculoInstalado())
            return parado({});
    } else {
        return parado({});
    }

    m_ui.travaBarra();
    m_ctx.relatorio = {};
    // The file is read, and on SQLite what the run needs is loaded, before the write lock:
    // there the lock shuts out every other workstation's writes, and is held only while the
    // run writes. Loaded again under the lock when another connection committed meanwhile.
    const bool sqlite = m_c.engine() == db::Engine::SQLite;
    QVariant versao;
    if (modoImportacao()) {
        try {
            if (!m_ctx.estado.mJaImportado) {
                if (auto parou = leArquivos(entrada))
                    return *parou;
            }
            if (sqlite) {
                versao = versaoBanco();
                carrega();
            }
        } catch (const db::DbError& e) {
            std::optional<db::Transaction> nenhuma;
            return falha(nenhuma, e.description);
        }
    }
    std::optional<db::Transaction> t;
    if (auto recusada = bloqueia(t))
        return *recusada;
    try {
        if (modoImportacao() && (!sqlite || versaoBanco() != versao))
            carrega();
        gravaPeriodo();
        const Fim fim = modoImportacao() ? importa() : calcula();
        t->commit();
        return {fim, {}, {}};
    } catch (const db::DbError& e) {
        // A row another workstation holds past the lock wait (the company lock keeps the
        // runs apart; an editing window or a query may still hold one).
        if (e.lockNotAvailable())
            return bloqueada(t, e);
        return falha(t, e.description);
    } catch (const std::exception& e) {
        return falha(t, QString::fromUtf8(e.what()));
    }
}

} // namespace

ExecucaoImportacao::ExecucaoImportacao(db::Connection& c, ContextoImportacao& ctx)
    : m_c(c), m_ctx(ctx) {}

ResultadoExecucao ExecucaoImportacao::ConfirmaProcessamento(const EntradaImportacao& entrada) {
    Corrida corrida(m_c, m_ctx);
    return corrida.confirma(entrada);
}

void DefineIntervaloLegendas(int milissegundos) { intervaloLegendas = milissegundos; }

namespace {
// Another company's row of the same person (PIS, else CPF) admitted on this one's exit day:
// the transfer moved the employee that day.
bool AdmitidoAlhures(db::Connection& c, const EmpregadoExecucao& e) {
    if (e.RescisaoDataSaida.isEmpty()) return false;
    const QString pis = e.PISNumero.trimmed(), cpf = e.CPFNumero.trimmed();
    if (pis.isEmpty() && cpf.isEmpty()) return false;
    const QString coluna = pis.isEmpty() ? QStringLiteral("CPFNumero") : QStringLiteral("PISNumero");
    const QVariant n = c.scalar(QStringLiteral("Select Count(*) from dnvEmpregados Where CodigoEmpresa <> ? And "
                                               "DataAdmissao = ? And Trim(%1) = ?").arg(coluna),
                                {e.CodigoEmpresa, e.RescisaoDataSaida, pis.isEmpty() ? cpf : pis});
    return n.toLongLong() > 0;
}
} // namespace

QVector<EmpregadoExecucao> SelecionaEmpregados(db::Connection& c, ContextoImportacao& ctx) {
    const OpcoesExecucao& o = ctx.opcoes;
    const db::DialectWords w = db::dialectWords(c.engine(), ctx.ambiente.bancoDados);
    QString sql = QStringLiteral(
        "Select CodigoEmpresa, CodigoEmpregado, Nome, EstruturaOrganizacional, DataAdmissao, "
        "NumeroChapa, HabilitacaoProfissional, PISNumero, CPFNumero, RescisaoDataSaida, "
        "HorarioTrabalho, BaseMensalHoras, HorarioApontamento1, HorarioApontamento2, "
        "HorarioApontamento3, HorarioApontamento4, HorarioApontamento5, HorarioApontamento6, "
        "RegraApontamento, RemuneracaoFormaPagamento, AutorizacaoHE from dnvEmpregados Where ") +
        CondicaoNaoDispensado();
    QVariantList v;
    if (!ctx.mTodasEmpresas) {
        sql += QStringLiteral(" And CodigoEmpresa = ?");
        v << o.empresa;
    }
    ctx.estado.mTamanhoFiltroEstrutura = 0;
    if (o.empregado && !ctx.mTodasEmpresas) {
        sql += QStringLiteral(" And CodigoEmpregado = ?");
        v << *o.empregado;
    } else {
        sql += CondicaoMesesPeriodo(w, o.dataInicial, o.dataFinal, v);
        if (!ctx.mTodasEmpresas) {
            const QString prefixo = o.estrutura.left(ctx.mTamanhoEstrutura).trimmed();
            ctx.estado.mTamanhoFiltroEstrutura = int(prefixo.size());
            if (!prefixo.isEmpty()) {
                sql += QStringLiteral(" And ") + w.substring +
                       QStringLiteral("(EstruturaOrganizacional, 1, ?) = ?");
                v << int(prefixo.size()) << prefixo;
            }
        }
    }
    sql += ctx.mTodasEmpresas ? QStringLiteral(" Order by CodigoEmpresa, CodigoEmpregado")
                              : QStringLiteral(" Order by CodigoEmpregado");

    db::Recordset rs(c);
    rs.open(sql, v);
    QVector<EmpregadoExecucao> r;
    r.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        EmpregadoExecucao e;
        e.CodigoEmpresa = rs.integer(QStringLiteral("CodigoEmpresa"));
        e.CodigoEmpregado = rs.integer(QStringLiteral("CodigoEmpregado"));
        e.Nome = text::trimRight(rs.text(QStringLiteral("Nome")));
        e.EstruturaOrganizacional = text::trimRight(rs.text(QStringLiteral("EstruturaOrganizacional")));
        e.DataAdmissao = rs.text(QStringLiteral("DataAdmissao")).trimmed();
        e.RescisaoDataSaida = rs.text(QStringLiteral("RescisaoDataSaida")).trimmed();
        e.NumeroChapa = rs.value(QStringLiteral("NumeroChapa")).toLongLong();
        e.HabilitacaoProfissional = rs.text(QStringLiteral("HabilitacaoProfissional"));
        e.PISNumero = rs.text(QStringLiteral("PISNumero"));
        e.CPFNumero = rs.text(QStringLiteral("CPFNumero"));
        e.HorarioTrabalho = rs.integer(QStringLiteral("HorarioTrabalho"));
        for (int k = 0; k < 6; ++k)
            e.HorarioApontamento[size_t(k)] =
                rs.integer(QStringLiteral("HorarioApontamento") + QString::number(k + 1));
        e.BaseMensalHoras = rs.cents(QStringLiteral("BaseMensalHoras"));
        e.RegraApontamento = rs.integer(QStringLiteral("RegraApontamento"));
        e.RemuneracaoFormaPagamento = rs.text(QStringLiteral("RemuneracaoFormaPagamento"));
        e.AutorizacaoHE = rs.text(QStringLiteral("AutorizacaoHE"));
        r << e;
    }
    rs.close();
    ctx.mSaidaPorTransferencia.clear();
    for (const EmpregadoExecucao& e : r)
        if (AdmitidoAlhures(c, e)) ctx.mSaidaPorTransferencia.push_back({e.CodigoEmpresa, e.CodigoEmpregado});
    return r;
}

void CarregaTabelasImportacao(db::Connection& c, ContextoImportacao& ctx,
                              TabelasImportacao& tabelas) {
    const OpcoesExecucao& o = ctx.opcoes;
    const std::optional<int> empresa =
        ctx.mTodasEmpresas ? std::nullopt : std::optional<int>(o.empresa);
    tabelas = TabelasImportacao{};
    tabelas.horarios = CarregaHorarios(c);

    // The company names no structure level: there is no structure to look schedules up in.
    tabelas.estruturasAbertas = ctx.mTamanhoEstrutura > 0;
    if (tabelas.estruturasAbertas) {
        QString sql = QStringLiteral("Select CodigoEmpresa, CodigoEstrutura, Nome, HorarioApontamento "
                                     "from dnvEstruturaOrganizacional");
        QVariantList v;
        if (empresa) {
            sql += QStringLiteral(" Where CodigoEmpresa = ?");
            v << *empresa;
        }
        db::Recordset rs(c);
        rs.open(sql + QStringLiteral(" Order by CodigoEmpresa, CodigoEstrutura"), v);
        QVector<NoEstrutura> nos;
        nos.reserve(rs.recordCount());
        for (; !rs.eof(); rs.moveNext())
            nos << NoEstrutura{rs.integer(QStringLiteral("CodigoEmpresa")),
                               text::trimRight(rs.text(QStringLiteral("CodigoEstrutura"))),
                               text::trimRight(rs.text(QStringLiteral("Nome"))),
                               rs.integer(QStringLiteral("HorarioApontamento"))};
        tabelas.defineEstruturas(nos);
    }

    tabelas.calendario.Carrega(c, o.dataInicial, o.dataFinal, empresa);
    ctx.afastamentos =
        CarregaAfastamentos(c, o.dataInicial, o.dataFinal, empresa, ctx.ambiente.bancoDados);
    tabelas.defineAfastamentos(ctx.afastamentos);
}

QVector<AfastamentoExecucao> CarregaAfastamentos(db::Connection& c, const QDate& inicio,
                                                   const QDate& fim, std::optional<int> empresa,
                                                   const QString& bancoDados) {
    QString sql = QStringLiteral(
        "Select CodigoEmpresa, CodigoEmpregado, DataSaida, DataRetorno, MotivoAfastamento "
        "from dnvAfastamentos Where ");
    QVariantList v;
    if (empresa) {
        sql += QStringLiteral("CodigoEmpresa = ? And ");
        v << *empresa;
    }
    // A return left NULL or blank is an open leave, on every engine.
    sql += QStringLiteral("DataSaida <= ? And (") +
           db::blankTest(c.engine(), bancoDados == u"SQL", QStringLiteral("DataRetorno")) +
           QStringLiteral(" Or DataRetorno >= ?) Order by CodigoEmpresa, CodigoEmpregado, DataSaida");
    v << text::ymd(fim) << text::ymd(inicio);

    db::Recordset rs(c);
    rs.open(sql, v);
    QVector<AfastamentoExecucao> r;
    r.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        AfastamentoExecucao a;
        a.CodigoEmpresa = rs.integer(QStringLiteral("CodigoEmpresa"));
        a.CodigoEmpregado = rs.integer(QStringLiteral("CodigoEmpregado"));
        a.DataSaida = text::dateFromYmd(rs.text(QStringLiteral("DataSaida")));
        const QString retorno = rs.text(QStringLiteral("DataRetorno"));
        if (!text::isBlank(retorno))
            a.DataRetorno = text::dateFromYmd(retorno);
        a.MotivoAfastamento = rs.text(QStringLiteral("MotivoAfastamento"));
        r << a;
    }
    return r;
}

} // namespace importacao

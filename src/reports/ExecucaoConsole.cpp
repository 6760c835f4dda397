#include "ExecucaoConsole.h"
#include "ExecucaoInterna.h"
#include "OpcoesConsole.h"
#include "core/RegistroBloqueado.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/text/Datas.h"
#include "reports/folha/MovimentoMensal.h"
#include "reports/folha/RegistrosFolha.h"
#include <algorithm>
#include <optional>

namespace console {

namespace {

// While it lives the run's messages wait and everything else reaches the window; when it
// goes (declared before the transaction, it goes after it) they are shown, so that no box
// waits for the operator with the rows locked.
class MensagensAposTransacao final : public Execucao {
public:
    explicit MensagensAposTransacao(ContextoConsole& ctx) : m_ctx(ctx), m_janela(ctx.execucao) {
        if (m_janela)
            ctx.execucao = this;
    }
    ~MensagensAposTransacao() override {
        if (!m_janela)
            return;
        m_ctx.execucao = m_janela;
        for (const QString& t : m_mensagens)
            m_janela->mensagem(t);
    }
    MensagensAposTransacao(const MensagensAposTransacao&) = delete;
    MensagensAposTransacao& operator=(const MensagensAposTransacao&) = delete;
    void mensagem(const QString& texto) override { m_mensagens << texto; }
    bool pergunta(const QString& texto) override { return m_janela->pergunta(texto); }
    void legenda(PainelExecucao painel, const QString& texto) override { m_janela->legenda(painel, texto); }
    bool mostraLegenda() const override { return m_janela->mostraLegenda(); }
    void progresso(qint64 atual, qint64 total) override { m_janela->progresso(atual, total); }
    void travaBarra() override { m_janela->travaBarra(); }

private:
    ContextoConsole& m_ctx;
    Execucao* m_janela;
    QStringList m_mensagens;
};

// What the operator reads of a failed run: a row held past the lock wait names the company
// and the table, as the import and the calculation say it. The server names the table only
// when the row's writer held it; behind another waiter for the same row it does not, and the
// table is the one the run was writing.
QString MensagemDeFalha(const db::DbError& erro, int empresa, const QString& tabelaEmGravacao) {
    if (erro.lockNotAvailable()) {
        const QString tabela = erro.lockedTable();
        return MensagemRegistroBloqueado(empresa, tabela.isEmpty() ? tabelaEmGravacao : tabela);
    }
    return erro.description;
}

// Follows the message of a payroll file that could not take its name after the run's rows
// were committed: the run stands, the file is to be generated again.
constexpr char kArquivoNaoColocado[] = "\n\nO movimento do período foi gravado; gere o arquivo novamente.";

// A run that ends before its close-out gives up the named file it was writing: the file
// keeps what it held.
struct SaidaSemFechamento {
    ContextoConsole& ctx;
    ~SaidaSemFechamento() {
        if (ctx.saida)
            ctx.saida->descarta();
    }
};

// The payroll file of mode "3" from the run's employees' movement rows: the Dominio records,

// The generator's run (the legal files): it selects, visits and writes on its own.
ResultadoConsole ExecutaGerador(ContextoConsole& ctx) {
    auto gerador = GeradorInstalado(ctx.modo->modo());
    if (!gerador)
        return ResultadoConsole::Recusada;
    try {
        const GeracaoConsole g = gerador->Gera(ctx);
        if (g.tipo == GeracaoConsole::Recusada)
            return ResultadoConsole::Recusada;
        if (g.tipo == GeracaoConsole::Falhou)
            return ResultadoConsole::Falhou;
    } catch (const db::DbError& erro) {
        Mensagem(ctx, erro.description);
        return ResultadoConsole::Falhou;
    }
    ctx.relatorio.gravaAuditoria();
    return ResultadoConsole::Concluida;
}

// What the loop needs installed: the mode's body and the movement's posting.
struct Pecas {
    std::shared_ptr<CorpoConsole> corpo = nullptr;
    std::shared_ptr<MovimentoFolha> movimento = nullptr;
};

// A run refused before it reads: what it needs is not installed, or the confirm's own checks
// (a caller that skips them writes nothing).
std::optional<ResultadoConsole> RecusaAntesDeLer(ContextoConsole& ctx, const Pecas& pecas) {
    const ModoConsole& m = *ctx.modo;
    if ((m.tipoCorpo == Corpo::PorEmpregado && !pecas.corpo) || (m.temDados(DadosMovimentoMensal) && !pecas.movimento))
        return ResultadoConsole::Recusada;
    if (const auto recusa = ChecaLayoutFolha(m, ctx.opcoes)) {
        Mensagem(ctx, recusa->mensagem);
        return ResultadoConsole::Recusada;
    }
    return std::nullopt;
}

// The run's transactions: a run that writes holds its rows from the first read to the commit;
// a label run holds the label table, and a second one is refused rather than mixed in. On
// PostgreSQL a run that writes nothing reads in a transaction of its own all the same, so that
// its selections come through cursors in batches alongside the loop, neither whole nor by a
// query per employee. False when the label table is another workstation's.
struct Transacoes {
    std::optional<db::Transaction> escrita, leitura;
};
bool AbreTransacoes(db::Connection& c, ContextoConsole& ctx, bool etiquetas, Transacoes& t) {
    if (etiquetas) {
        try {
            t.escrita.emplace(c, db::Transaction::Lock::NoWait);
        } catch (const db::DbError&) {
            Mensagem(ctx, L(kEtiquetasEmUso));
            return false;
        }
        if (!TravaEtiquetas(c)) {
            Mensagem(ctx, L(kEtiquetasEmUso));
            return false;
        }
    } else if (ctx.modo->execucao.transacao) {
        // On the server the run waits ESPERREG seconds for a row another workstation holds,
        // and is ended once it hangs OCIOSOEX minutes idle (the transaction's limits).
        t.escrita.emplace(c);
    }
    if (!t.escrita && c.engine() == db::Engine::PostgreSQL && !c.inTransaction())
        t.leitura.emplace(c, db::Transaction::Lock::Reading);
    return true;
}

// The run's employees, refused when there are none or when a narrowed payroll run's keys are
// another employee's.
std::optional<ResultadoConsole> Seleciona(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p,
                                          CondicaoEmpregados& cond, qint64& quantidade) {
    Legenda(ctx, L("Carregando tabela de Empregados ..."));
    cond = MontaCondicaoEmpregados(*ctx.modo, ctx.opcoes, ctx.mTamanhoEstrutura, p);
    CarregaEmpregados(c, ctx, cond, p, &quantidade);
    if (ctx.mRsEmpregados.empty()) {
        Mensagem(ctx, L("Nenhum Empregado selecionado !"));
        return ResultadoConsole::SemEmpregado;
    }
    if (ctx.modo->execucao.arquivoFolha && cond.restrita) {
        const QString conflito = ConflitosDeChave(c, ctx, p);
        if (!conflito.isEmpty()) {
            Mensagem(ctx, conflito);
            return ResultadoConsole::Recusada;
        }
    }
    return std::nullopt;
}

// The movement the run replaces starts again from nothing; what stays is the company's other rows.
void PreparaMovimento(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p,
                      const SubstituicaoMovimento& substituicao) {
    if (!ctx.modo->temDados(DadosMovimentoMensal))
        return;
    Legenda(ctx, L("Preparando arquivo de movimentos ..."));
    CarregaMovimento(c, ctx, p);
    std::erase_if(ctx.mRsMovimentoMensal, [&](const MovimentoMensalConsole& mv) { return substituicao.contem(mv); });
}

// The run's output, opened before the loop; false (told) when it cannot be.
bool AbreSaida(ContextoConsole& ctx, const ParametrosConsole& p) {
    const ModoConsole& m = *ctx.modo;
    const OpcoesRunConsole& o = ctx.opcoes;
    ctx.zeraInicioExecucao();
    ctx.saida.reset();
    ctx.empresa = p.empresa;
    if (m.relatorio) {
        ctx.saida = std::make_unique<relatorios::SaidaConsole>(OpcoesDaSaida(m, o), ctx.abreAlvoRapido, ctx.impressora);
        if (!ctx.saida->inicia()) {
            Mensagem(ctx, ctx.saida->erro());
            return false;
        }
        ctx.mLinhasPagina = ctx.saida->pagina().linhas;
        ctx.mLinhasPaginaPDF = ctx.saida->pagina().linhasPdf;
        if (m.execucao.extrato && o.optRelResumos && o.chkMatricial && !o.chkVisualisaAntes)
            CabecalhoResumoBancoHoras(ctx);
    }
    if (m.temDados(DadosEtiquetas) && o.optRelEtiqueta && o.lstModeloEtiqueta != L("8) FANTREL")) {
        // The labels written one by one have no header: page 1 starts at the first
        // character, so that the close-out prints it (a raw run has no page table).
        if (ctx.saida && !(o.chkMatricial && !o.chkVisualisaAntes))
            ctx.saida->paginador().novaPagina();
        ctx.mPagina = 1;
    }
    return true;
}

// The employee loop: each employee's members and rows, then his body (or his days worked
// posted); the rows a body changed go in the run's transaction; the Dominio file's absences
// kept as the loop passes.
void Laco(ContextoConsole& ctx, LeiturasExecucao& leituras, const Pecas& pecas, bool grava, qint64 quantidade,
          QString& tabelaEmGravacao, std::vector<relatorios::FaltaDSRDia>* faltas) {
    const ModoConsole& m = *ctx.modo;
    const qint64 total = std::max<qint64>(quantidade, 1);
    qint64 contador = 0;
    for (ctx.empregado = 0; ctx.empregado < qsizetype(ctx.mRsEmpregados.size()); ++ctx.empregado) {
        ++contador;
        if (ctx.execucao && total >= contador)
            ctx.execucao->progresso(contador, total);
        PreparaEmpregado(ctx);
        const EmpregadoConsole& e = ctx.empregadoAtual();
        leituras.carrega(ctx, e);
        if (m.tipoCorpo == Corpo::DiasTrabalhados) {
            const auto dias = ctx.mRsApontamentos.de(e.CodigoEmpregado);
            if (dias.empty())
                continue;
            ctx.mHorasTrabalhadas = ContaDiasTrabalhados(dias, e, ctx.opcoes.txtJustificativaPresenca);
            if (ctx.mHorasTrabalhadas > 0) {
                ctx.mCodigoEvento = EventoPresenca(ctx.opcoes.lstEventoPresenca);
                ctx.mReferencia = ctx.mHorasTrabalhadas * 100;
                pecas.movimento->GravaMovimentoMensal(ctx);
            }
            continue;
        }
        pecas.corpo->Executa(ctx);
        if (leituras.leDias() && grava && m.execucao.gravaDias) {
            tabelaEmGravacao = QStringLiteral("dnvApontamentos");
            leituras.gravaDias(ctx);
            tabelaEmGravacao.clear();
        }
        if (faltas) {
            const std::vector<relatorios::FaltaDSRDia> f = relatorios::FaltasDSR(ctx.mRsApontamentos.linhas);
            faltas->insert(faltas->end(), f.begin(), f.end());
        }
    }
    ctx.empregado = qsizetype(ctx.mRsEmpregados.size()) - 1;
}

// After the loop: the totals, and the label row in hand stored whatever it holds.
void FechaLaco(ContextoConsole& ctx, CorpoConsole* corpo, bool etiquetas) {
    if (ctx.saida)
        ImprimeTotais(ctx, *corpo);
    if (!etiquetas)
        return;
    relatorios::LinhaEtiquetas linha;
    for (int n = 0; n < 6; ++n) {
        linha.esquerda.linhas[size_t(n)] = ctx.mEtiquetaLinha[size_t(n)][0];
        linha.direita.linhas[size_t(n)] = ctx.mEtiquetaLinha[size_t(n)][1];
    }
    ctx.mRsAuxiliarCartao.push_back(linha);
    if (ctx.opcoes.lstModeloEtiqueta == L("8) FANTREL") && ctx.saida)
        relatorios::ImprimeEtiquetasTexto(ctx.saida->paginador(), ctx.mRsAuxiliarCartao);
}

// The named file whole and on the disk, then the run's rows, then the commit: a file that
// cannot be written (a full disk) fails the run with nothing committed. False when told.
bool Grava(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p, Transacoes& t,
           const SubstituicaoMovimento& substituicao, bool etiquetas, QString& tabelaEmGravacao) {
    if (ctx.saida && !ctx.saida->gravaArquivo()) {
        Mensagem(ctx, ctx.saida->erro());
        return false;
    }
    if (!t.escrita)
        return true;
    tabelaEmGravacao = QStringLiteral("dnvMovimentoMensal");
    if (ctx.modo->temDados(DadosMovimentoMensal))
        GravaMovimento(c, ctx, p, substituicao);
    tabelaEmGravacao = QStringLiteral("dnvAuxiliarCartao");
    if (etiquetas)
        GravaEtiquetas(c, ctx);
    tabelaEmGravacao.clear();
    t.escrita->commit();
    return true;
}

// The close-out, after the commit: the audit, the payroll file's word, the sheet labels'
// report, the output's last page, the named file, or the preview.
ResultadoConsole Conclui(ContextoConsole& ctx, const ParametrosConsole& p, const QString& arquivoGerado,
                         bool etiquetas) {
    const ModoConsole& m = *ctx.modo;
    ctx.relatorio.auditoria.push_back({QString::fromLatin1(m.acaoAuditoria), ChaveAuditoriaConsole(m, ctx.opcoes, p.empresa)});
    ctx.relatorio.gravaAuditoria();
    if (!arquivoGerado.isEmpty())
        Mensagem(ctx, arquivoGerado);
    if (etiquetas && ctx.relatorioEtiquetas)
        if (auto g = relatorios::GeometriaDoModelo(relatorios::ModeloDoTexto(ctx.opcoes.lstModeloEtiqueta)))
            ctx.relatorioEtiquetas->mostra(*g, ctx.mRsAuxiliarCartao);
    // A run that printed no page (questionnaires for a day without an unexcused absence) says
    // so rather than opening an empty preview or sheet; the window closes.
    if (m.execucao.avisoSemPagina && ctx.saida && ctx.saida->paginador().pagina() == 0) {
        Mensagem(ctx, L(m.execucao.avisoSemPagina).arg(text::dmy(ctx.opcoes.dtpDataInicial)));
        ctx.mostraPrevia = false;
        return ResultadoConsole::SemEmpregado;
    }
    if (ctx.saida) {
        const relatorios::FimSaida fim = ctx.saida->termina();
        if (!fim.ok) {
            Mensagem(ctx, fim.erro);
            return ResultadoConsole::Falhou;
        }
        ctx.mostraPrevia = fim.mostraPrevia;
        ctx.mPagina = ctx.saida->paginador().pagina();
    }
    return ResultadoConsole::Concluida;
}

} // namespace

ResultadoConsole ExecutaConsole(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p) {
    const ModoConsole& m = *ctx.modo;
    OpcoesRunConsole& o = ctx.opcoes;
    ctx.conexao = &c;
    ctx.relatorio = {};
    ctx.mostraPrevia = false;
    if (m.tipoCorpo == Corpo::Gerador)
        return ExecutaGerador(ctx);
    const Pecas pecas{CorpoInstalado(m.modo()), MovimentoFolhaInstalado()};
    if (const auto recusa = RecusaAntesDeLer(ctx, pecas))
        return *recusa;
    ctx.mLinhasReserva = 0;
    if (m.execucao.umDia)
        o.dtpDataFinal = o.dtpDataInicial;
    // Only a label run takes the label table: a card or summary run leaves it to the
    // workstation that prints labels.
    const bool etiquetas = m.temDados(DadosEtiquetas) && o.optRelEtiqueta && ModeloDuasColunas(o.lstModeloEtiqueta);
    QString arquivoGerado;  // the payroll file's message, once the rows are committed
    std::optional<relatorios::ArquivoProvisorio> pendente;
    const SaidaSemFechamento semFechamento{ctx};
    QString tabelaEmGravacao;  // the table the run is writing back, for a row held up
    try {
        const MensagensAposTransacao mensagens(ctx);
        Transacoes t;
        if (!AbreTransacoes(c, ctx, etiquetas, t))
            return ResultadoConsole::Recusada;
        CondicaoEmpregados cond;
        qint64 quantidade = 0;
        if (const auto r = Seleciona(c, ctx, p, cond, quantidade))
            return *r;
        const SubstituicaoMovimento substituicao = SubstituicaoDaExecucao(ctx, cond.restrita);
        if (m.temDados(DadosHorarios))
            CarregaHorarios(c, ctx);
        Legenda(ctx, L("Carregando tabela de Apontamentos ..."));
        LeiturasExecucao leituras(c, ctx, p, pecas.corpo.get());
        PreparaMovimento(c, ctx, p, substituicao);
        if (m.execucao.legendaPreparo)
            Legenda(ctx, L(m.execucao.legendaPreparo));
        if (m.relatorio)
            Legenda(ctx, L("Preparando relatório ..."));
        if (!AbreSaida(ctx, p))
            return ResultadoConsole::Falhou;
        leituras.abreSaldo(c, ctx, p);
        const bool faltasDominio = m.execucao.arquivoFolha && relatorios::LayoutDoTexto(o.lstLayOutFolha) ==
                                                                  relatorios::LayoutFolha::Dominio;
        std::vector<relatorios::FaltaDSRDia> faltas;
        Laco(ctx, leituras, pecas, t.escrita.has_value(), quantidade, tabelaEmGravacao, faltasDominio ? &faltas : nullptr);
        FechaLaco(ctx, pecas.corpo.get(), etiquetas);
        // The payroll file is written whole under a temporary name and takes its own once the
        // rows are committed; a file refused leaves the rows as they were.
        if (m.execucao.arquivoFolha && !ArquivoFolha(c, ctx, p, *pecas.movimento, substituicao, std::move(faltas),
                                                     AvisoSubstituicao(ctx, cond.restrita), &arquivoGerado, pendente))
            return ResultadoConsole::Falhou;
        if (!Grava(c, ctx, p, t, substituicao, etiquetas, tabelaEmGravacao))
            return ResultadoConsole::Falhou;
        // The rows and the audit stand: a file that cannot take its name now is told, and
        // the run is not reported as failed.
        QString erro;
        if (pendente && !pendente->coloca(&erro)) {
            arquivoGerado.clear();
            Mensagem(ctx, erro + L(kArquivoNaoColocado));
        }
    } catch (const folha::RecusaMovimento& recusa) {
        // The movement refused its data (keys, tables, a record that does not fit): rolled
        // back, nothing written.
        Mensagem(ctx, recusa.description);
        return ResultadoConsole::Recusada;
    } catch (const db::DbError& erro) {
        Mensagem(ctx, MensagemDeFalha(erro, p.empresa, tabelaEmGravacao));
        return ResultadoConsole::Falhou;
    }
    return Conclui(ctx, p, arquivoGerado, etiquetas);
}

} // namespace console

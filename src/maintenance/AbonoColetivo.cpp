#include "AbonoColetivo.h"
#include "AbonoIndividual.h"
#include "calculation/DadosCalculo.h"
#include "calculation/GravacaoResultados.h"
#include "calculation/excuses/GravacaoAbonos.h"
#include "calculation/excuses/RegrasAbono.h"
#include "core/Auditoria.h"
#include "core/Horas.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include "platform/text/NumeroInicial.h"
#include "platform/text/Text.h"
#include <algorithm>
#include <map>
#include <set>
#include <optional>
#include <string>

namespace manutencao {

using calculo::LancamentoJustificativa;
using calculo::PostagemAbono;

namespace {

using Campo = RecusaColetiva::Campo;

bool Branco(const QString& s) { return s.trimmed().isEmpty(); }

const char* const kCodigos[] = {"HE", "AN", "FA", "AT", "DS"};

} // namespace

int EmpregadoEscolhido(const QString& texto) {
    if (texto == kTodosEmpregados) return -1;
    const QString t = texto.left(6);
    qsizetype i = 0;
    while (i < t.size() && t[i] == u' ') ++i;
    int codigo = 0;
    const qsizetype inicio = i;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) codigo = codigo * 10 + (t[i].unicode() - u'0');
    if (i == inicio || (i < t.size() && t[i] != u' ' && t[i] != u'-')) return 0;
    return codigo;
}

QString EstruturaEscolhida(const QString& texto, int tamanho) {
    if (texto == kTodasEstruturas) return QStringLiteral("T");
    return texto.left(tamanho).leftJustified(tamanho, QLatin1Char(' '));
}

std::int64_t MinutosDigitados(const QString& horas) {
    const QString t = horas.leftJustified(5, QLatin1Char(' '));
    return InteiroInicial(t.mid(0, 2), Brancos::EmQualquerLugar) * 60 +
           InteiroInicial(t.mid(3, 2), Brancos::EmQualquerLugar);
}

QString OcorrenciaDe(const PedidoColetivo& p) {
    const bool marcados[] = {p.horasExtras, p.adicNoturno, p.faltas, p.atrasos, p.dsr};
    QString r;
    for (int i = 0; i < 5; ++i)
        if (marcados[i]) r += QLatin1String(kCodigos[i]);
    return r;
}

QVector<RecusaColetiva> VerificaColetivo(const PedidoColetivo& p, const ContextoColetivo& c) {
    QVector<RecusaColetiva> r;
    if (p.fim < p.inicio)
        r.push_back({Campo::DataFinal,
                     QStringLiteral("Data Final do período a abonar deve ser igual ou maior que Data Inicial !")});
    if (OcorrenciaDe(p).isEmpty())
        r.push_back({Campo::HorasExtras, QStringLiteral("Selecione pelo menos um item a abonar (Horas Extras, "
                                                        "Adic. Noturno, Faltas, Atrasos ou DSR) ! ")});
    const QString h = p.horas.leftJustified(5, QLatin1Char(' '));
    if (p.parcial && Branco(h.mid(0, 2)) && Branco(h.mid(3, 2)))
        r.push_back({Campo::HorasAbono, QStringLiteral("Como optou por Abono Parcial, é obrigatório definir a "
                                                       "quantidade de dias/horas a abonar !")});
    if (CodigoJustificativa(p.justificativa) <= 0)
        r.push_back({Campo::Justificativa, QStringLiteral("É obrigatório definir uma Justificativa para o abono !")});
    // Only the list's first item names every employee (and asks its question); a typed "-1"
    // names nobody.
    const int empregado = EmpregadoEscolhido(p.empregado);
    if (empregado != -1 && (empregado <= 0 || !c.empregados.contains(empregado)))
        r.push_back({Campo::Empregado, QStringLiteral("Empregado não Cadastrado!")});
    // A node the picker offers, or all of them; a user limited to some structures excuses all
    // employees only of one of his nodes.
    const bool todas = p.estrutura == kTodasEstruturas;
    if (todas ? empregado == -1 && c.estruturasRestritas
              : !c.estruturas.contains(EstruturaEscolhida(p.estrutura, c.tamanhoEstrutura).trimmed()))
        r.push_back({Campo::Estrutura, QStringLiteral("Estrutura Organizacional é um campo obrigatório !")});
    // A bound compares as its four digits: a blank or partly typed one would leave out every day.
    const auto horaValida = [](const QString& h) { return !h.contains(u' ') && MinutosAbono(h); };
    if (!horaValida(p.entradaInicio))
        r.push_back({Campo::EntradaInicio, QStringLiteral("Horário de Entrada Inicial inválido !")});
    if (!horaValida(p.entradaFim))
        r.push_back({Campo::EntradaFim, QStringLiteral("Horário de Entrada Final inválido !")});
    return r;
}

LancamentoJustificativa LancamentoColetivo(const PedidoColetivo& p, const ContextoColetivo& c) {
    LancamentoJustificativa l;
    l.CodigoEmpresa = c.empresa;
    l.CodigoEmpregado = EmpregadoEscolhido(p.empregado);
    l.DataApontamento = text::ymd(p.inicio);
    l.DataFinal = text::ymd(p.fim);
    l.Ocorrencia = OcorrenciaDe(p);
    l.Tipo = p.parcial ? QStringLiteral("P") : QStringLiteral("I");
    l.HorasAbonadas = MinutosDigitados(p.horas);
    l.Obs = text::trimRight(p.observacao);
    l.CodigoJustificativa = CodigoJustificativa(p.justificativa);
    l.Estado = c.aguardaLiberacao ? QStringLiteral("V") : QStringLiteral("C");
    l.EstruturaOrganizacional = EstruturaEscolhida(p.estrutura, c.tamanhoEstrutura);
    l.EntradaInicio = p.entradaInicio;
    l.EntradaFim = p.entradaFim;
    l.Destino = p.transfereBH ? QStringLiteral("B") : p.compensacao ? QStringLiteral("C") : QStringLiteral("A");
    return l;
}

QString Duplicado(const QVector<LancamentoJustificativa>& existentes, const LancamentoJustificativa& novo) {
    const bool todos = novo.CodigoEmpregado < 1;
    for (const LancamentoJustificativa& e : existentes) {
        if (e.CodigoEmpresa != novo.CodigoEmpresa || e.DataApontamento.trimmed() != novo.DataApontamento) continue;
        const bool mesmo = todos ? e.CodigoEmpregado == -1 &&
                                       e.EstruturaOrganizacional.trimmed() == novo.EstruturaOrganizacional.trimmed()
                                 : e.CodigoEmpregado == novo.CodigoEmpregado;
        if (!mesmo) continue;
        bool comum = false;
        for (const char* k : kCodigos)
            comum = comum || (novo.Ocorrencia.contains(QLatin1String(k)) && e.Ocorrencia.contains(QLatin1String(k)));
        if (!comum) continue;
        return todos ? QStringLiteral("Já existe um lançamento de Abono para esta Estrutura Organizacional / "
                                      "Empregados, nesta Data, na mesma Ocorrência, verifique e exclua este "
                                      "lançamento antes de efetuar um novo. Lançamento não será gravado !")
                     : QStringLiteral("Já existe um lançamento de Abono para este Empregado, nesta Data, na mesma "
                                      "Ocorrência, verifique e exclua este lançamento antes de efetuar um novo. "
                                      "Lançamento não será gravado !");
    }
    return {};
}

bool SelecionaDia(const LancamentoJustificativa& l, const Apontamento& dia,
                  const calculo::EstruturasEmpregados& empregados, bool estruturasRestritas) {
    const bool porEstrutura = l.CodigoEmpregado < 1 && calculo::EstruturaDeNo(l.EstruturaOrganizacional);
    if ((porEstrutura || estruturasRestritas) && !empregados.contains(dia.CodigoEmpregado)) return false;
    OpcoesExecucao o;
    o.modo = QStringLiteral("1");
    return calculo::PassaFiltrosDia(l, dia, o, empregados);
}

namespace {

using enum apontamento::Coluna;

// What the blocks and the closing read and may write.
const std::vector<apontamento::Coluna> kColunas = {
    ColHorario1, ColHorasExtras, ColHorasExtrasEnt, ColHorasExtrasInt, ColHorasExtrasSai, ColHorasExtrasAbonadas,
    ColHorasExtrasCompensado, ColHorasExtrasBH, ColAdicNoturno, ColAdicNoturnoAbonados, ColFaltas,
    ColFaltasEmHoras, ColFaltasBH, ColFaltasAbonadas, ColFaltasEmHorasAbonadas, ColAtrasos, ColAtrasosEnt,
    ColAtrasosInt, ColAtrasosSai, ColAtrasosCompensado, ColAtrasosBH, ColAtrasosAbonados, ColDSR,
    ColDSREmHoras, ColDSRBH, ColDSRAbonado, ColDSREmHorasAbonado, ColDSRCompensado, ColObservacoes,
    ColJustificativa};
// And what the week's decision reads besides.
const std::vector<apontamento::Coluna> kColunasLidas = [] {
    std::vector<apontamento::Coluna> r = kColunas;
    r.insert(r.end(), {ColDiaSemana, ColFeriado, ColFolga});
    return r;
}();

// What the week's decision and the diff look at of a row as it was read, kept beside it rather
// than a second copy of the whole row: the figures and the other columns it may write.
struct Lido {
    ResultadosDia atual;
    QString Horario1, Observacoes;
    int Justificativa = 0;
    void toma(const Apontamento& a) {
        atual = a.atual;
        Horario1 = a.Horario[0];
        Observacoes = a.Observacoes;
        Justificativa = a.Justificativa;
    }
};

// Whether column k of the row holds another stored value than it was read with: minutes and day
// counts compare as they are, as two of them store the same number only when they are equal.
bool Mudou(const Apontamento& dia, const Lido& lido, apontamento::Coluna k) {
    switch (k) {
    case ColHorario1: return dia.Horario[0] != lido.Horario1;
    case ColObservacoes: return dia.Observacoes != lido.Observacoes;
    case ColJustificativa: return dia.Justificativa != lido.Justificativa;
    default:
        Q_ASSERT(k < apontamento::kQtdResultados);
        return apontamento::Valor(dia.atual, k) != apontamento::Valor(lido.atual, k);
    }
}

void InsereLancamento(db::Connection& c, const LancamentoJustificativa& l) {
    db::BulkStatement st(c, QStringLiteral("INSERT INTO dnvLancamentosJustificativas (CodigoEmpresa, "
                                           "CodigoEmpregado, DataApontamento, Ocorrencia, Tipo, HorasAbonadas, Obs, "
                                           "CodigoJustificativa, Estado, EstruturaOrganizacional, DataFinal, "
                                           "EntradaInicio, EntradaFim, Destino, Ordem) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    st.bindInt(0, l.CodigoEmpresa);
    st.bindInt(1, l.CodigoEmpregado);
    st.bindText(2, l.DataApontamento);
    st.bindText(3, l.Ocorrencia);
    st.bindText(4, l.Tipo);
    st.bindCents(5, Horas::deMinutos(l.HorasAbonadas).centavos());
    st.bindText(6, l.Obs);
    st.bindInt(7, l.CodigoJustificativa);
    st.bindText(8, l.Estado);
    st.bindText(9, l.EstruturaOrganizacional);
    st.bindText(10, l.DataFinal);
    st.bindText(11, l.EntradaInicio);
    st.bindText(12, l.EntradaFim);
    st.bindText(13, l.Destino);
    st.bindInt(14, l.Ordem);
    st.run();
}

// The highest Sequencia of each employee and date of the period, as the table holds it now.
std::map<std::pair<int, QDate>, int> SequenciasDoPeriodo(db::Connection& c, int empresa, const QDate& de,
                                                          const QDate& ate) {
    std::map<std::pair<int, QDate>, int> r;
    db::Recordset rs(c);
    rs.open(QStringLiteral("SELECT CodigoEmpregado, Data, Sequencia FROM dnvBancoHoras WHERE CodigoEmpresa = ? "
                           "AND Data >= ? AND Data <= ?"),
            {empresa, text::ymd(de), text::ymd(ate)});
    for (; !rs.eof(); rs.moveNext()) {
        int& maior = r[{rs.integer(QStringLiteral("CodigoEmpregado")),
                        text::dateFromYmd(rs.text(QStringLiteral("Data")).trimmed())}];
        maior = std::max(maior, InteiroInicial(rs.text(QStringLiteral("Sequencia")), Brancos::Iniciais));
    }
    return r;
}

} // namespace

ResultadoColetivo GravaAbonoColetivo(db::Connection& c, const PedidoColetivo& p, const ContextoColetivo& ctx,
                                     const FiltroEmpregados& f,
                                     const std::function<void(qint64 feitos, qint64 total)>& avanco) {
    ResultadoColetivo r;
    r.recusas = VerificaColetivo(p, ctx);
    if (!r.recusas.isEmpty()) return r;
    LancamentoJustificativa l = LancamentoColetivo(p, ctx);

    db::Transaction t(c);
    // Before the duplicate test: a second save of the same request waits here for the first
    // and then finds its entry.
    calculo::BloqueiaLancamentos(c, ctx.empresa);
    r.duplicado = Duplicado(calculo::CarregaLancamentos(c, ctx.empresa, p.inicio, p.inicio), l);
    if (!r.duplicado.isEmpty()) return r;
    if (ctx.aguardaLiberacao) {
        l.Ordem = calculo::ProximaOrdemLancamento(c, ctx.empresa);
        InsereLancamento(c, l);
        r.gravado = true;
        t.commit();
        return r;
    }

    calculo::EstruturasEmpregados estruturas;
    for (const EmpregadoManutencao& e : CarregaEmpregadosPeriodo(c, ctx.empresa, p.inicio, p.fim, f))
        estruturas.insert(e.CodigoEmpregado, e.EstruturaOrganizacional);
    // The period's employees with day rows; their rows are read one employee at a time, so that
    // a company-wide run holds one employee's month at once.
    QVector<int> comDias;
    {
        QString sql = QStringLiteral("SELECT DISTINCT CodigoEmpregado FROM dnvApontamentos WHERE CodigoEmpresa = ? "
                                     "AND DataApontamento >= ? AND DataApontamento <= ?");
        QVariantList v{ctx.empresa, text::ymd(p.inicio), text::ymd(p.fim)};
        if (l.CodigoEmpregado > 0) {
            sql += QStringLiteral(" AND CodigoEmpregado = ?");
            v << l.CodigoEmpregado;
        }
        db::Recordset rs(c);
        rs.open(sql + QStringLiteral(" ORDER BY CodigoEmpregado"), v);
        for (; !rs.eof(); rs.moveNext()) comDias << rs.integer(QStringLiteral("CodigoEmpregado"));
    }
    // The whole weeks of the period's ends, read and locked inside the save's transaction: the
    // week's decision reads them and may change the charge columns of the rows outside the
    // period.
    apontamento::Leitor leitor(c, {ctx.empresa, calculo::Semana(p.inicio).first, calculo::Semana(p.fim).second,
                                   std::nullopt},
                               {.colunas = kColunasLidas, .bloqueia = true, .porEmpregado = true});
    std::optional<calculo::RegrasDosEmpregados> regras;

    std::map<std::pair<int, QDate>, int> sequencias;
    std::optional<calculo::InsereMovimentos> posta;
    calculo::RetiraDSRDoBanco tiraDSR(c);
    if (calculo::DestinoDoLancamento(l).para == calculo::DestinoAbono::Para::Banco) {
        sequencias = SequenciasDoPeriodo(c, ctx.empresa, p.inicio, p.fim);
        posta.emplace(c);
    }
    // The entry's occurrences of one pass on the selected days of the period; the days it
    // changed are marked.
    const auto aplica = [&](QVector<Apontamento>& dias, const std::vector<bool>& selecionados,
                            calculo::PassoAbonos passo, std::vector<bool>& alterados) {
        for (qsizetype i = 0; i < dias.size(); ++i) {
            if (!selecionados[size_t(i)]) continue;
            Apontamento& dia = dias[i];
            const calculo::EfeitoLancamento e = calculo::AplicaOcorrencias(dia.atual, l, passo);
            for (const PostagemAbono& pa : e.postagens) {
                const int seq = ++sequencias[{dia.CodigoEmpregado, dia.DataApontamento}];
                posta->insere({dia.CodigoEmpresa, dia.CodigoEmpregado, dia.DataApontamento,
                               QStringLiteral("%1").arg(seq, 6, 10, QLatin1Char('0')), pa.Historico, pa.HorasDebito,
                               pa.HorasCredito, QStringLiteral("J")});
                ++r.movimentos;
            }
            if (!e.alterou) continue;
            if (l.CodigoJustificativa > 0) {
                dia.Observacoes = calculo::ObservacaoDoDia(dia, l.Obs);
                dia.Justificativa = l.CodigoJustificativa;
            }
            alterados[size_t(i)] = true;
        }
    };
    // One writer per set of changed columns: most days change the same ones.
    // A set is told by the places in kColunas of its columns, one bit each.
    Q_ASSERT(kColunas.size() <= 64);
    std::map<std::uint64_t, std::unique_ptr<apontamento::Gravador>> gravadores;
    // Held from one employee to the next, so that their room is made once.
    QVector<Apontamento> dias, vizinhos;
    std::vector<Lido> lidos, vizinhosLidos;
    std::vector<bool> selecionados, alterados;
    std::vector<std::pair<std::int64_t, std::int64_t>> feriadoNoBanco;
    // The row read last goes to the weeks' other rows when it is outside the period: each row
    // is read where it stays, and only those are moved.
    const auto separaVizinho = [&] {
        if (dias.isEmpty()) return;
        const QDate data = dias.back().DataApontamento;
        if (data >= p.inicio && data <= p.fim) return;
        vizinhos.push_back(std::move(dias.back()));
        dias.pop_back();
    };
    const auto tomaLidos = [](const QVector<Apontamento>& linhas, std::vector<Lido>& lidos) {
        lidos.resize(size_t(linhas.size()));
        for (qsizetype i = 0; i < linhas.size(); ++i) lidos[size_t(i)].toma(linhas[i]);
    };
    qint64 feitos = 0;
    if (avanco) avanco(feitos, comDias.size());
    for (const int empregado : comDias) {
        dias.clear();
        vizinhos.clear();
        leitor.carrega(empregado, [&]() -> Apontamento& {
            separaVizinho();
            return dias.emplace_back();
        });
        separaVizinho();
        tomaLidos(dias, lidos);
        tomaLidos(vizinhos, vizinhosLidos);
        r.diasSelecionados += int(dias.size());
        selecionados.assign(size_t(dias.size()), false);
        alterados.assign(size_t(dias.size()), false);
        for (qsizetype i = 0; i < dias.size(); ++i)
            selecionados[size_t(i)] = SelecionaDia(l, dias[i], estruturas, ctx.estruturasRestritas);

        // As the calculation applies the entry: every occurrence but the paid rest; each week
        // they changed decided again over the whole week; then the paid rest it still loses.
        aplica(dias, selecionados, calculo::PassoAbonos::SemDSR, alterados);
        // A lost holiday's charge in the bank as the entry left it, before the week's decision.
        feriadoNoBanco.clear();
        for (const Apontamento& a : std::as_const(dias)) feriadoNoBanco.push_back({a.atual.FaltasBH, a.atual.AtrasosBH});
        std::optional<calculo::RegraEmpregado> regra;
        // An entry of the paid rest: the week's charge goes to the first of its days whose
        // absence or lateness costs the rest, before the entry reaches it.
        std::set<QDate> descanso;
        if (l.Ocorrencia.contains(QLatin1String("DS")))
            for (qsizetype i = 0; i < dias.size(); ++i)
                if (selecionados[size_t(i)]) descanso.insert(dias[i].DataApontamento);
        QDate semana;
        for (qsizetype i = 0; i < dias.size(); ++i) {
            if (!alterados[size_t(i)] && !descanso.count(dias[i].DataApontamento)) continue;
            const QDate domingo = calculo::Semana(dias[i].DataApontamento).first;
            if (domingo == semana) continue;
            semana = domingo;
            if (!regras) regras.emplace(c, ctx.empresa);
            if (!regra) regra = regras->doEmpregado(c, empregado);
            if (!regra) break;  // no rule: no week is decided
            // A rest the week no longer loses takes its bank movements with it, as the
            // calculation posts none for it.
            QVector<qsizetype> fora;
            struct Mudado {
                const Apontamento* agora;
                const Lido* lido;
                std::pair<std::int64_t, std::int64_t> feriadoNoBanco;
            };
            QVector<Mudado> mudados;
            for (const qsizetype k : DecideSemana(dias, vizinhos, domingo, *regra, &fora, descanso))
                mudados.push_back({&dias[k], &lidos[size_t(k)], feriadoNoBanco[size_t(k)]});
            for (const qsizetype k : fora)
                mudados.push_back({&vizinhos[k], &vizinhosLidos[size_t(k)],
                                   {vizinhosLidos[size_t(k)].atual.FaltasBH, vizinhosLidos[size_t(k)].atual.AtrasosBH}});
            for (const Mudado& m : mudados) {
                const Apontamento& dia = *m.agora;
                if (dia.atual.DSRBH < m.lido->atual.DSRBH) tiraDSR(dia);
                // So does a holiday the week no longer loses, whose charge went to the bank.
                if (dia.atual.FaltasBH == 0 && m.feriadoNoBanco.first > 0) tiraDSR(dia, QStringLiteral("FALTA"));
                if (dia.atual.AtrasosBH == 0 && m.feriadoNoBanco.second > 0) tiraDSR(dia, QStringLiteral("ATRASOS"));
            }
        }
        aplica(dias, selecionados, calculo::PassoAbonos::SoDSR, alterados);
        // A holiday whose charge's excuse the week's decision withdrew (the week no longer loses
        // it) was not excused: it keeps its code and text.
        for (qsizetype i = 0; i < dias.size(); ++i)
            if (alterados[size_t(i)] && dias[i].Feriado.trimmed() == QLatin1String("S") &&
                !calculo::Excusou(lidos[size_t(i)].atual, dias[i].atual)) {
                dias[i].Justificativa = lidos[size_t(i)].Justificativa;
                dias[i].Observacoes = lidos[size_t(i)].Observacoes;
            }

        // Another holiday of the week whose charge, and its excuse, the decision took away holds
        // no entry's code, as a calculation leaves it.
        const auto semExcusa = [](Apontamento& dia, const Lido& lido) {
            if (dia.Feriado.trimmed() == QLatin1String("S") && calculo::Excusou({}, lido.atual) &&
                !calculo::Excusou({}, dia.atual))
                dia.Justificativa = 0;
        };
        for (qsizetype i = 0; i < dias.size(); ++i) semExcusa(dias[i], lidos[size_t(i)]);
        for (qsizetype i = 0; i < vizinhos.size(); ++i) semExcusa(vizinhos[i], vizinhosLidos[size_t(i)]);
        const auto escreve = [&](const Apontamento& dia, const Lido& lido) {
            std::uint64_t mudadas = 0;
            for (size_t j = 0; j < kColunas.size(); ++j)
                if (Mudou(dia, lido, kColunas[j])) mudadas |= std::uint64_t(1) << j;
            if (mudadas == 0) return;
            auto& g = gravadores[mudadas];
            if (!g) {
                std::vector<apontamento::Coluna> escritas;
                for (size_t j = 0; j < kColunas.size(); ++j)
                    if (mudadas & (std::uint64_t(1) << j)) escritas.push_back(kColunas[j]);
                g = std::make_unique<apontamento::Gravador>(c, escritas);
            }
            g->grava(dia);
            ++r.diasAlterados;
        };
        for (qsizetype i = 0; i < dias.size(); ++i) escreve(dias[i], lidos[size_t(i)]);
        for (qsizetype i = 0; i < vizinhos.size(); ++i) escreve(vizinhos[i], vizinhosLidos[size_t(i)]);
        // The employee's sequences are done with: the run's own postings never pile up over
        // the company, and the stored ones go as their employees are passed.
        sequencias.erase(sequencias.lower_bound({empregado, QDate()}), sequencias.lower_bound({empregado + 1, QDate()}));
        if (avanco) avanco(++feitos, comDias.size());
    }
    // The entries are held since the transaction began: a save by another workstation either
    // came before and has its lower number, or waits for this one.
    l.Ordem = calculo::ProximaOrdemLancamento(c, ctx.empresa);
    InsereLancamento(c, l);
    r.gravado = true;
    t.commit();
    if (r.diasSelecionados > 0) RegistraLog(AcaoProcessamento, ChaveLog({ctx.empresa, p.inicio, p.fim}));
    return r;
}

QVector<LancamentoJustificativa> LancamentosDaEmpresa(db::Connection& c, int empresa) {
    return calculo::CarregaLancamentos(c, empresa, QDate(1, 1, 1), QDate(9999, 12, 31));
}

QString CondicaoDoLancamento() {
    return QStringLiteral("CodigoEmpresa = ? AND CodigoEmpregado = ? AND RTRIM(COALESCE(DataApontamento, '')) = ? "
                          "AND RTRIM(COALESCE(DataFinal, '')) = ? AND RTRIM(COALESCE(Ocorrencia, '')) = ? "
                          "AND RTRIM(COALESCE(Tipo, '')) = ? AND ROUND(COALESCE(HorasAbonadas, 0) * 100) = ? "
                          "AND RTRIM(COALESCE(Obs, '')) = ? AND COALESCE(CodigoJustificativa, 0) = ? "
                          "AND RTRIM(COALESCE(Estado, '')) = ? AND RTRIM(COALESCE(EstruturaOrganizacional, '')) = ? "
                          "AND RTRIM(COALESCE(EntradaInicio, '')) = ? AND RTRIM(COALESCE(EntradaFim, '')) = ? "
                          "AND RTRIM(COALESCE(Destino, '')) = ?");
}

void VinculaLancamento(db::BulkStatement& st, int primeiro, const LancamentoJustificativa& l) {
    int i = primeiro;
    st.bindInt(i++, l.CodigoEmpresa);
    st.bindInt(i++, l.CodigoEmpregado);
    for (const QString* t : {&l.DataApontamento, &l.DataFinal, &l.Ocorrencia, &l.Tipo})
        st.bindText(i++, text::trimRight(*t));
    st.bindInt(i++, Horas::deMinutos(l.HorasAbonadas).centavos());
    st.bindText(i++, text::trimRight(l.Obs));
    st.bindInt(i++, l.CodigoJustificativa);
    for (const QString* t : {&l.Estado, &l.EstruturaOrganizacional, &l.EntradaInicio, &l.EntradaFim, &l.Destino})
        st.bindText(i++, text::trimRight(*t));
}

void ExcluiLancamento(db::Connection& c, const LancamentoJustificativa& l) {
    db::Transaction t(c);
    db::BulkStatement apaga(c, QStringLiteral("DELETE FROM dnvLancamentosJustificativas WHERE ") +
                                   CondicaoDoLancamento() + QStringLiteral(" AND COALESCE(Ordem, 0) = ?"));
    VinculaLancamento(apaga, 0, l);
    apaga.bindInt(14, l.Ordem);
    const int apagados = apaga.run();
    // Copies that hold the same values in every column stay, but one.
    for (int i = 1; i < apagados; ++i) InsereLancamento(c, l);
    t.commit();
    RegistraLog(AcaoExclusao, ChaveLog({l.CodigoEmpresa, l.CodigoEmpregado, l.DataApontamento, l.Ocorrencia}));
}

} // namespace manutencao

#include "GravacaoResultados.h"
#include <algorithm>

namespace calculo {

namespace {

bool Marca(const QString& s) { return s == QLatin1String("S"); }

template <class F>
void Percorre(DiasEmpregado& dias, const QDate& de, const QDate& ate, F&& f) {
    auto it = std::lower_bound(dias.dias.begin(), dias.dias.end(), de,
                               [](const DiaEmpregado& d, const QDate& x) {
                                   return d.linha.DataApontamento < x;
                               });
    for (; it != dias.dias.end() && it->linha.DataApontamento <= ate; ++it) f(*it);
}

} // namespace

std::pair<QDate, QDate> Semana(const QDate& d) {
    const int w = d.dayOfWeek() % 7 + 1;  // 1 Sunday .. 7 Saturday
    return {d.addDays(-(w - 1)), d.addDays(7 - w)};
}

DiaEmpregado* DiasEmpregado::dia(const QDate& data) {
    auto it = std::lower_bound(dias.begin(), dias.end(), data, [](const DiaEmpregado& d, const QDate& x) {
        return d.linha.DataApontamento < x;
    });
    return it != dias.end() && it->linha.DataApontamento == data ? &*it : nullptr;
}

GravacaoResultados::GravacaoResultados(const importacao::OpcoesExecucao& op, QString especial)
    : m_op(op), m_especial(std::move(especial)), m_modo1(op.modo == QLatin1String("1")),
      m_original(op.modo == QLatin1String("4")) {}

void GravacaoResultados::preparaEmpregado(DiasEmpregado& dias) {
    m_feriados.clear();
    const QDate inicioSelecao = m_modo1 ? m_op.dataInicial : m_op.dataInicial.addDays(-1);
    const bool modo2 = !m_modo1 && !m_original;
    for (DiaEmpregado& d : dias.dias) {
        const QDate x = d.linha.DataApontamento;
        d.naSelecao = x >= inicioSelecao && x <= m_op.dataFinal;
        const bool reescreve = x >= m_op.dataInicial && x <= m_op.dataFinal &&
                               !(modo2 && d.linha.Justificativa > 0 && !m_op.importaSemHorario);
        d.reescreveDSR = reescreve && GrupoMarcado(m_op, Grupo::DS);
        d.reescreveAtrasos = reescreve && GrupoMarcado(m_op, Grupo::AT);
        d.gravar.reset();
    }
}

std::int64_t GravacaoResultados::dsrVisto(const DiaEmpregado& d) const {
    return d.reescreveDSR ? 0 : Valor(d.linha, col(ColDSR));
}

std::int64_t GravacaoResultados::atrasosVisto(const DiaEmpregado& d) const {
    return d.reescreveAtrasos ? 0 : Valor(d.linha, col(ColAtrasos));
}

void GravacaoResultados::poe(DiaEmpregado& d, Coluna atual, std::int64_t valor) const {
    Valor(d.linha, col(atual)) = valor;
    d.gravar.set(col(atual));
}

bool GravacaoResultados::semanaTemDSR(DiasEmpregado& dias, const QDate& dia) const {
    const auto [domingo, sabado] = Semana(dia);
    bool tem = false;
    Percorre(dias, domingo, sabado, [&](DiaEmpregado& d) { tem = tem || dsrVisto(d) > 0; });
    return tem;
}

void GravacaoResultados::registraDSR(DiaEmpregado& d, std::int64_t minutos) const {
    poe(d, ColDSR, kUmDia);
    poe(d, ColDSREmHoras, minutos);
}

void GravacaoResultados::listaFeriados(DiasEmpregado& dias, const QDate& dia, std::int64_t minutos) {
    const auto [domingo, sabado] = Semana(dia);
    Percorre(dias, domingo, sabado, [&](DiaEmpregado& d) {
        if (!Marca(d.linha.Feriado)) return;
        // The recalculations leave a Sunday holiday alone: the Sunday is the paid rest itself.
        if (!m_modo1 && d.linha.DiaSemana == QLatin1String("Dom")) return;
        m_feriados.push_back({d.linha.DataApontamento, kUmDia, minutos});
    });
}

bool GravacaoResultados::toleraAtrasos(DiasEmpregado& dias, const QDate& de, const QDate& ate,
                                       int tolerancia) const {
    std::vector<DiaEmpregado*> comAtraso;
    std::int64_t soma = 0;
    Percorre(dias, de, ate, [&](DiaEmpregado& d) {
        const std::int64_t a = atrasosVisto(d);
        if (a <= 0) return;
        comAtraso.push_back(&d);
        soma += a;
    });
    if (comAtraso.empty() || tolerancia < soma) return false;
    for (DiaEmpregado* d : comAtraso)
        for (Coluna c : {ColAtrasos, ColAtrasosEnt, ColAtrasosInt, ColAtrasosSai}) poe(*d, c, 0);
    return true;
}

void GravacaoResultados::gravaDia(DiasEmpregado& dias, DiaEmpregado& dia,
                                  const AcumuladoresDia& acumulados, const QString& observacoes,
                                  bool afastado, const RegraApontamento& regra,
                                  Decimal4 baseMensalHoras) {
    LinhaApontamento& l = dia.linha;
    const QDate data = l.DataApontamento;
    const bool modo2 = !m_modo1 && !m_original;
    // An excused day keeps what the excuse application gave it.
    if (modo2 && l.Justificativa > 0 && !m_op.importaSemHorario) return;
    ResultadosDia acum;
    CopiaAcumuladores(acumulados, acum);

    for (Grupo g : kGrupos) {
        if (!GrupoMarcado(m_op, g)) continue;
        for (Coluna c : ColunasGrupo(g)) {
            const bool abonadas = c == ColHorasExtrasAbonadas || c == ColAdicNoturnoAbonados;
            if (m_original && (!TemOriginal(c) || abonadas)) continue;
            poe(dia, c, abonadas ? 0 : std::max<std::int64_t>(0, Valor(acum, c)));
        }
    }
    if (!m_modo1) {
        const Coluna obs = m_original ? ColObservacoes_O : ColObservacoes;
        (m_original ? l.original.Observacoes : l.Observacoes) = observacoes;
        dia.gravar.set(obs);
        if (TodosGruposMarcados(m_op)) {
            if (modo2) {
                l.Justificativa = 0;
                dia.gravar.set(ColJustificativa);
            }
            // A leave, a holiday, a day off or a vacation keeps its text; an ordinary day
            // recalculated in full is left with one blank.
            const QString& af = m_original ? l.Observacoes : observacoes;
            const bool mantem = af.left(2) == QLatin1String("AF") || Marca(l.Feriado) ||
                                Marca(l.Folga) || Marca(l.Ferias) || afastado;
            if (!mantem) (m_original ? l.original.Observacoes : l.Observacoes) = QStringLiteral(" ");
        }
    }
    dia.reescreveDSR = dia.reescreveAtrasos = false;

    const bool fa = GrupoMarcado(m_op, Grupo::FA), ds = GrupoMarcado(m_op, Grupo::DS),
               at = GrupoMarcado(m_op, Grupo::AT);
    // A lost holiday costs a day of the monthly base, never HorasDescontarDSR.
    const std::int64_t feriado = MinutosDiaBaseMensal(baseMensalHoras);
    if (ds && fa && regra.descontaDomFalta && acum.Faltas > 0) {
        if (!semanaTemDSR(dias, data)) registraDSR(dia, MinutosDSR(regra, baseMensalHoras));
        if (!(m_modo1 && m_especial == QLatin1String("GORVIN"))) listaFeriados(dias, data, feriado);
    }
    if (ds && at && regra.descontaDomAtraso && acum.Atrasos > 0 && !semanaTemDSR(dias, data)) {
        const auto [domingo, sabado] = Semana(data);
        bool algum = false;
        std::int64_t soma = 0;
        Percorre(dias, domingo, sabado, [&](DiaEmpregado& d) {
            const std::int64_t a = atrasosVisto(d);
            if (a > 0) algum = true, soma += a;
        });
        const int tol = regra.descontaDomTolerancia;
        if (algum && !(tol > 0 && tol >= soma)) {
            registraDSR(dia, MinutosDSR(regra, baseMensalHoras));
            if (!m_modo1) listaFeriados(dias, data, feriado);
        }
    }
    if (at && regra.toleranciaAtrasoSemana > 0 && l.DiaSemana == QLatin1String("Sab"))
        toleraAtrasos(dias, data.addDays(-6), data, regra.toleranciaAtrasoSemana);
    if (at && regra.toleranciaAtrasoPeriodo > 0 && m_op.fechamento && m_op.dataFinalFechamento == data)
        toleraAtrasos(dias, m_op.dataInicialFechamento, m_op.dataFinalFechamento,
                      regra.toleranciaAtrasoPeriodo);
}

void GravacaoResultados::cobraFeriadosPerdidos(DiasEmpregado& dias) {
    for (const FeriadoPerdido& f : m_feriados) {
        DiaEmpregado* d = dias.dia(f.data);
        if (!d || !d->naSelecao) continue;
        poe(*d, ColFaltas, f.dias);
        poe(*d, ColFaltasEmHoras, f.minutos);
    }
}

} // namespace calculo

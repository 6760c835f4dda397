#include "GravacaoResultados.h"
#include <algorithm>

namespace calculo {

namespace {

bool Marca(const QString& s) { return s == QLatin1String("S"); }

// The row carries the week's lost rest, in whatever form an excuse left it: deducted, excused,
// to the bank or compensated.
bool CarregaDSR(const ResultadosDia& r) {
    return r.DSR > 0 || r.DSRAbonado > 0 || r.DSREmHorasAbonado > 0 || r.DSRBH > 0 || r.DSRCompensado > 0;
}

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

GravacaoResultados::GravacaoResultados(const OpcoesExecucao& op, const Variante& variante)
    : m_op(op), m_variante(variante), m_modo1(op.modo == QLatin1String("1")),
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
        d.verificado = d.dsrCobrado = d.feriadoCobrado = false;
        d.lancamentoDSR = 0;
        const ResultadosDia& r = d.linha.atual;
        d.descansoLido = !m_original && (r.DSRAbonado > 0 || r.DSREmHorasAbonado > 0 || r.DSRBH > 0 || r.DSRCompensado > 0);
    }
    m_feriadosCobrados = false;
}

std::int64_t GravacaoResultados::dsrVisto(const DiaEmpregado& d) const {
    return d.reescreveDSR ? 0 : Valor(d.linha, col(ColDSR));
}

std::int64_t GravacaoResultados::atrasosVisto(const DiaEmpregado& d) const {
    // The calculation gives a holiday no lateness: what its row holds of one is the part of a
    // lost holiday's charge an excuse by hours left, which costs the rest nothing.
    return d.reescreveAtrasos || Marca(d.linha.Feriado) ? 0 : Valor(d.linha, col(ColAtrasos));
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
    d.dsrCobrado = true;
    d.minutosDSR = minutos;
}

void GravacaoResultados::levaDSR(DiasEmpregado& dias, const QDate& dia, DiaEmpregado& portador) const {
    const auto [domingo, sabado] = Semana(dia);
    Percorre(dias, domingo, sabado, [&](DiaEmpregado& d) {
        if (&d == &portador || !d.dsrCobrado) return;
        poe(d, ColDSR, 0);
        poe(d, ColDSREmHoras, 0);
        d.dsrCobrado = false;
        registraDSR(portador, d.minutosDSR);
    });
}

void GravacaoResultados::listaFeriados(DiasEmpregado& dias, const QDate& dia, std::int64_t minutos) {
    const auto [domingo, sabado] = Semana(dia);
    Percorre(dias, domingo, sabado, [&](DiaEmpregado& d) {
        // A Sunday holiday is the paid rest itself: the week has lost it once already.
        if (!Marca(d.linha.Feriado) || d.linha.DiaSemana == QLatin1String("Dom")) return;
        m_feriados.push_back({d.linha.DataApontamento, kUmDia, minutos});
    });
}

void GravacaoResultados::toleraAtrasos(DiasEmpregado& dias, const QDate& de, const QDate& ate,
                                       int tolerancia, const RegraApontamento& regra,
                                       Decimal4 baseMensalHoras) {
    std::vector<DiaEmpregado*> comAtraso;
    std::int64_t soma = 0;
    Percorre(dias, de, ate, [&](DiaEmpregado& d) {
        const std::int64_t a = atrasosVisto(d);
        if (a <= 0) return;
        comAtraso.push_back(&d);
        soma += a;
    });
    if (comAtraso.empty() || tolerancia < soma) return;
    for (DiaEmpregado* d : comAtraso)
        for (Coluna c : {ColAtrasos, ColAtrasosEnt, ColAtrasosInt, ColAtrasosSai}) poe(*d, c, 0);
    // A rest lost through the lateness just forgiven is lost no more: each week it touched
    // is decided again.
    QDate semana;
    for (DiaEmpregado* d : comAtraso) {
        const QDate domingo = Semana(d->linha.DataApontamento).first;
        if (domingo == semana) continue;
        semana = domingo;
        redecideSemana(dias, domingo, regra, baseMensalHoras);
    }
}

// The ticked groups' columns from the day's figures (never below 0). The current
// HorasExtrasAbonadas and AdicNoturnoAbonados get 0, which the excuses fill again; the
// original writer has no twin of those, nor of the *BH columns.
void GravacaoResultados::poeGrupos(DiaEmpregado& dia, const ResultadosDia& acum) const {
    for (Grupo g : kGrupos) {
        if (!GrupoMarcado(m_op, g)) continue;
        for (Coluna c : ColunasGrupo(g)) {
            const bool abonadas = c == ColHorasExtrasAbonadas || c == ColAdicNoturnoAbonados;
            if (m_original && (!TemOriginal(c) || abonadas)) continue;
            poe(dia, c, abonadas ? 0 : std::max<std::int64_t>(0, Valor(acum, c)));
        }
    }
}

void GravacaoResultados::GravaResultado(DiaEmpregado& dia, const ResultadosDia& acum,
                                        const QString& observacoes, bool afastado) const {
    Apontamento& l = dia.linha;
    poeGrupos(dia, acum);
    if (m_modo1) return;  // the import's text and excuse code stay
    l.Observacoes = observacoes;
    dia.gravar.set(ColObservacoes);
    if (!TodosGruposMarcados(m_op)) return;
    l.Justificativa = 0;
    dia.gravar.set(ColJustificativa);
    // A leave, a holiday, a day off or a vacation keeps its text; an ordinary day
    // recalculated in full is left with one blank.
    const bool mantem = observacoes.left(2) == QLatin1String("AF") || Marca(l.Feriado) ||
                        Marca(l.Folga) || Marca(l.Ferias) || afastado;
    if (!mantem) l.Observacoes = QStringLiteral(" ");
}

void GravacaoResultados::GravaResultadoOriginal(DiaEmpregado& dia, const ResultadosDia& acum,
                                                const QString& observacoes, bool afastado) const {
    Apontamento& l = dia.linha;
    poeGrupos(dia, acum);
    l.original.Observacoes = observacoes;
    dia.gravar.set(ColObservacoes_O);
    if (!TodosGruposMarcados(m_op)) return;
    // The "AF" test reads the current remark, which this writer leaves as it is.
    const bool mantem = l.Observacoes.left(2) == QLatin1String("AF") || Marca(l.Feriado) ||
                        Marca(l.Folga) || Marca(l.Ferias) || afastado;
    if (!mantem) l.original.Observacoes = QStringLiteral(" ");
}

// The rest lost through an absence or through lateness, on the day's figures as its row holds
// them (the writer has just stored them; an excuse or a tolerance may have changed them since).
void GravacaoResultados::verificaSemana(DiasEmpregado& dias, DiaEmpregado& dia,
                                        const RegraApontamento& regra, Decimal4 baseMensalHoras) {
    const Apontamento& l = dia.linha;
    const QDate data = l.DataApontamento;
    const bool fa = GrupoMarcado(m_op, Grupo::FA), ds = GrupoMarcado(m_op, Grupo::DS),
               at = GrupoMarcado(m_op, Grupo::AT);
    // A lost holiday costs a day of the monthly base, never HorasDescontarDSR.
    const std::int64_t feriado = MinutosDiaBaseMensal(baseMensalHoras);
    // A lost holiday charged here is no absence of the day's own.
    if (ds && fa && regra.descontaDomFalta && !dia.feriadoCobrado && Valor(l, col(ColFaltas)) > 0) {
        if (!semanaTemDSR(dias, data)) registraDSR(dia, MinutosDSR(regra, baseMensalHoras));
        if (!(m_modo1 && m_variante.gorvin)) listaFeriados(dias, data, feriado);
    }
    if (ds && at && regra.descontaDomAtraso && atrasosVisto(dia) > 0 && !semanaTemDSR(dias, data)) {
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
            listaFeriados(dias, data, feriado);
        }
    }
}

void GravacaoResultados::gravaDia(DiasEmpregado& dias, DiaEmpregado& dia,
                                  const AcumuladoresDia& acumulados, const QString& observacoes,
                                  bool afastado, const RegraApontamento& regra,
                                  Decimal4 baseMensalHoras) {
    Apontamento& l = dia.linha;
    const QDate data = l.DataApontamento;
    // An excused day keeps what the excuse application gave it.
    if (!m_modo1 && !m_original && l.Justificativa > 0 && !m_op.importaSemHorario) return;
    ResultadosDia acum;
    CopiaAcumuladores(acumulados, acum);
    if (m_original)
        GravaResultadoOriginal(dia, acum, observacoes, afastado);
    else
        GravaResultado(dia, acum, observacoes, afastado);
    dia.reescreveDSR = dia.reescreveAtrasos = false;
    dia.verificado = true;

    verificaSemana(dias, dia, regra, baseMensalHoras);
    const bool at = GrupoMarcado(m_op, Grupo::AT);
    if (at && regra.toleranciaAtrasoSemana > 0 && l.DiaSemana == QLatin1String("Sab"))
        toleraAtrasos(dias, data.addDays(-6), data, regra.toleranciaAtrasoSemana, regra,
                      baseMensalHoras);
    if (at && regra.toleranciaAtrasoPeriodo > 0 && m_op.fechamento && m_op.dataFinalFechamento == data)
        toleraAtrasos(dias, m_op.dataInicialFechamento, m_op.dataFinalFechamento,
                      regra.toleranciaAtrasoPeriodo, regra, baseMensalHoras);
}

void GravacaoResultados::cobra(DiasEmpregado& dias, const FeriadoPerdido& f) {
    DiaEmpregado* d = dias.dia(f.data);
    if (!d || !d->naSelecao) return;
    if (!d->feriadoCobrado) {
        d->feriadoCobrado = true;
        d->faltasAntes = Valor(d->linha, col(ColFaltas));
        d->faltasEmHorasAntes = Valor(d->linha, col(ColFaltasEmHoras));
    }
    poe(*d, ColFaltas, f.dias);
    poe(*d, ColFaltasEmHoras, f.minutos);
    d->faltasCobradas = f.dias;
    d->faltasEmHorasCobradas = f.minutos;
}

void GravacaoResultados::cobraFeriadosPerdidos(DiasEmpregado& dias) {
    for (const FeriadoPerdido& f : m_feriados) cobra(dias, f);
    m_feriadosCobrados = true;
}

void GravacaoResultados::redecideSemana(DiasEmpregado& dias, const QDate& dia,
                                        const RegraApontamento& regra, Decimal4 baseMensalHoras) {
    const auto [domingo, sabado] = Semana(dia);
    const bool ds = GrupoMarcado(m_op, Grupo::DS), at = GrupoMarcado(m_op, Grupo::AT);
    // The holidays this run charged in the week go back to what they held, unless an excuse
    // has moved the charge since: that row stays as the excuse left it.
    std::vector<DiaEmpregado*> mantidos;
    Percorre(dias, domingo, sabado, [&](DiaEmpregado& d) {
        if (d.dsrCobrado && Valor(d.linha, col(ColDSR)) == kUmDia &&
            Valor(d.linha, col(ColDSREmHoras)) == d.minutosDSR) {
            poe(d, ColDSR, 0);
            poe(d, ColDSREmHoras, 0);
            d.dsrCobrado = false;
        }
        if (d.feriadoCobrado) {
            if (Valor(d.linha, col(ColFaltas)) == d.faltasCobradas &&
                Valor(d.linha, col(ColFaltasEmHoras)) == d.faltasEmHorasCobradas) {
                poe(d, ColFaltas, d.faltasAntes);
                poe(d, ColFaltasEmHoras, d.faltasEmHorasAntes);
                d.feriadoCobrado = false;
            } else {
                mantidos.push_back(&d);
            }
        }
        // Until its turn below, a checked day counts as not yet written, as in the day loop.
        if (d.verificado) {
            d.reescreveDSR = ds;
            d.reescreveAtrasos = at;
        }
    });
    // Copies: clang 14 does not capture structured bindings.
    std::erase_if(m_feriados, [de = domingo, ate = sabado](const FeriadoPerdido& f) {
        return f.data >= de && f.data <= ate;
    });
    Percorre(dias, domingo, sabado, [&](DiaEmpregado& d) {
        if (!d.verificado) return;
        d.reescreveDSR = d.reescreveAtrasos = false;
        verificaSemana(dias, d, regra, baseMensalHoras);
    });
    if (!m_feriadosCobrados) return;
    for (const FeriadoPerdido& f : m_feriados) {
        if (f.data < domingo || f.data > sabado) continue;
        DiaEmpregado* d = dias.dia(f.data);
        if (d && std::find(mantidos.cbegin(), mantidos.cend(), d) == mantidos.cend()) cobra(dias, f);
    }
    // A holiday the week no longer loses is charged nothing, whatever an excuse made of its
    // charge: excused, to the bank, compensated, or the part left as lateness.
    for (DiaEmpregado* d : mantidos) {
        if (m_original) break;  // the original set keeps no excuse of its own
        if (std::any_of(m_feriados.cbegin(), m_feriados.cend(),
                        [d](const FeriadoPerdido& f) { return f.data == d->linha.DataApontamento; }))
            continue;
        poe(*d, ColFaltas, d->faltasAntes);
        poe(*d, ColFaltasEmHoras, d->faltasEmHorasAntes);
        for (Coluna c : {ColFaltasAbonadas, ColFaltasEmHorasAbonadas, ColFaltasBH, ColAtrasos, ColAtrasosEnt,
                         ColAtrasosInt, ColAtrasosSai, ColAtrasosAbonados, ColAtrasosCompensado, ColAtrasosBH})
            poe(*d, c, 0);
        d->feriadoCobrado = false;
    }
}

void GravacaoResultados::decideCorrecao(DiasEmpregado& dias, const QDate& dia,
                                        const RegraApontamento& regra, Decimal4 baseMensalHoras) {
    const auto [domingo, sabado] = Semana(dia);
    const std::int64_t minutosDSR = MinutosDSR(regra, baseMensalHoras);
    const std::int64_t minutosFeriado = MinutosDiaBaseMensal(baseMensalHoras);
    struct Descanso {
        DiaEmpregado* d;
        ResultadosDia antes;
    };
    std::vector<Descanso> descansos;
    Percorre(dias, domingo, sabado, [&](DiaEmpregado& d) {
        // The week's charge reaches every row of the week, whatever period the run covers.
        d.naSelecao = true;
        const ResultadosDia& r = d.linha.atual;
        // The calculation gives a holiday no absence or lateness of its own: what its row holds
        // of one is the lost-holiday charge, or what an excuse made of it (compensated whole,
        // nothing but the compensation is left).
        const auto feriadoComCarga = [&r, &d] {
            return Marca(d.linha.Feriado) && d.linha.DiaSemana != QLatin1String("Dom") &&
                   (r.Faltas > 0 || r.FaltasEmHoras > 0 || r.FaltasAbonadas > 0 || r.FaltasEmHorasAbonadas > 0 ||
                    r.FaltasBH > 0 || r.AtrasosCompensado > 0);
        };
        if (d.verificado) {
            // Calculated by this run: its charges are the run's own, but for a holiday whose
            // charge an entry found by the week's decision and excused.
            if (!d.feriadoCobrado && feriadoComCarga()) {
                d.feriadoCobrado = true;
                d.faltasAntes = d.faltasEmHorasAntes = 0;
                d.faltasCobradas = kUmDia;
                d.faltasEmHorasCobradas = minutosFeriado;
            }
            return;
        }
        d.verificado = true;
        d.reescreveDSR = d.reescreveAtrasos = false;
        // A holiday the run passed over and charged is read as it stood: an excuse may have
        // taken its charge already.
        if (d.feriadoCobrado) {
            poe(d, ColFaltas, d.faltasAntes);
            poe(d, ColFaltasEmHoras, d.faltasEmHorasAntes);
        }
        d.dsrCobrado = d.feriadoCobrado = false;
        // The rest excused, to the bank or compensated is an entry's.
        if (r.DSRAbonado > 0 || r.DSREmHorasAbonado > 0 || r.DSRBH > 0 || r.DSRCompensado > 0)
            d.lancamentoDSR = std::max(d.lancamentoDSR, kDescansoLido);
        if (CarregaDSR(r)) {
            descansos.push_back({&d, r});
            poe(d, ColDSR, kUmDia);
            poe(d, ColDSREmHoras, minutosDSR);
            // The rest's compensation leaves the day's compensated hours with it.
            poe(d, ColAtrasosCompensado, std::max<std::int64_t>(0, r.AtrasosCompensado - r.DSRCompensado));
            for (Coluna c : {ColDSRAbonado, ColDSREmHorasAbonado, ColDSRBH, ColDSRCompensado}) poe(d, c, 0);
            d.dsrCobrado = true;
            d.minutosDSR = minutosDSR;
        }
        if (feriadoComCarga()) {
            d.feriadoCobrado = true;
            d.faltasAntes = d.faltasEmHorasAntes = 0;
            d.faltasCobradas = kUmDia;
            d.faltasEmHorasCobradas = minutosFeriado;
        }
    });
    // The day of an entry of the rest (the latest entry's first) keeps the charge while its
    // own absence, or its lateness with the week's standing lateness past the tolerance,
    // costs the rest. Lateness on a holiday is what an excuse left of its charge, and counts
    // for nothing.
    std::int64_t atrasos = 0;
    Percorre(dias, domingo, sabado, [&](DiaEmpregado& d) {
        if (!Marca(d.linha.Feriado)) atrasos += std::max<std::int64_t>(0, d.linha.atual.Atrasos);
    });
    const bool atrasoCusta = regra.descontaDomAtraso && atrasos > 0 &&
                             !(regra.descontaDomTolerancia > 0 && regra.descontaDomTolerancia >= atrasos);
    const auto custa = [&](const DiaEmpregado& d) {
        const ResultadosDia& r = d.linha.atual;
        return (regra.descontaDomFalta && !d.feriadoCobrado && r.Faltas > 0) ||
               (atrasoCusta && r.Atrasos > 0 && !Marca(d.linha.Feriado));
    };
    DiaEmpregado* portador = nullptr;
    Percorre(dias, domingo, sabado, [&](DiaEmpregado& d) {
        if (d.lancamentoDSR > 0 && custa(d) && (!portador || d.lancamentoDSR > portador->lancamentoDSR))
            portador = &d;
    });
    m_feriadosCobrados = true;
    redecideSemana(dias, dia, regra, baseMensalHoras);
    if (portador && !portador->dsrCobrado) levaDSR(dias, dia, *portador);
    for (const Descanso& x : descansos) {
        ResultadosDia& r = x.d->linha.atual;
        if (!x.d->dsrCobrado || r.DSR != kUmDia || r.DSREmHoras != minutosDSR) continue;
        r.DSR = x.antes.DSR;
        r.DSREmHoras = x.antes.DSREmHoras;
        r.DSRAbonado = x.antes.DSRAbonado;
        r.DSREmHorasAbonado = x.antes.DSREmHorasAbonado;
        r.DSRBH = x.antes.DSRBH;
        r.DSRCompensado = x.antes.DSRCompensado;
        r.AtrasosCompensado += x.antes.DSRCompensado;
    }
}

} // namespace calculo

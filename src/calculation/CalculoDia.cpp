#include "CalculoDia.h"
#include "core/ContextoCalculo.h"
#include "core/EmpregadosPeriodo.h"
#include "platform/text/Datas.h"
#include <algorithm>

namespace calculo {

void CopiaAcumuladores(const AcumuladoresDia& a, ResultadosDia& r) {
#define TAVRINO_CAMPO(nome, contagem) r.nome = a.mAcum##nome;
    TAVRINO_ACUMULADORES_DIA(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
}

OpcoesCalculoDia OpcoesCalculoDia::de(const QString& modo, const Variante& variante) {
    OpcoesCalculoDia o;
    if (modo == QLatin1String("1")) o.modo = ModoCalculo::Importacao;
    else if (modo == QLatin1String("4")) o.modo = ModoCalculo::Original;
    else o.modo = ModoCalculo::Recalculo;
    o.balquine = variante.balquine;
    o.tembris = variante.tembris;
    return o;
}

EmpregadoDia EmpregadoDia::de(const EmpregadoExecucao& e) {
    EmpregadoDia d;
    d.CodigoEmpregado = e.CodigoEmpregado;
    d.DataAdmissao = text::dateFromYmd(e.DataAdmissao);
    d.RescisaoDataSaida = text::dateFromYmd(e.RescisaoDataSaida);
    d.mensalista = e.RemuneracaoFormaPagamento == QLatin1String("1");
    return d;
}

namespace {

constexpr int kDia = 1440;

inline bool Marca(QStringView s) { return s.size() == 1 && s[0] == QLatin1Char('S'); }

// A time or punch counts as set when, trimmed of blanks, it has two characters or more.
inline bool Definido(QStringView s) {
    const QChar* c = s.data();
    qsizetype i = 0, f = s.size();
    while (i < f && c[i].isSpace()) ++i;
    while (f > i && c[f - 1].isSpace()) --f;
    return f - i >= 2;
}

inline int Digito(QChar c) {
    const char16_t u = c.unicode();
    return u >= '0' && u <= '9' ? u - '0' : -1;
}

// Clock minutes of "HH:MM" or "HH.MM": hours from characters 1-2, minutes from 4-5, each the
// digits it holds (a blank or other character adds nothing).
inline int Relogio(QStringView s) {
    const QChar* c = s.data();
    const qsizetype n = s.size();
    auto parte = [&](qsizetype de) {
        int v = 0;
        for (qsizetype k = de; k < de + 2 && k < n; ++k)
            if (const int d = Digito(c[k]); d >= 0) v = v * 10 + d;
        return v;
    };
    return parte(0) * 60 + parte(3);
}

// A punch as a time of day, or -1 when it is none: two digits (the first may be a blank),
// a separator, two digits, nothing after them but blanks; hours below 24, minutes below 60.
inline int HoraDoDia(QStringView s) {
    const QChar* c = s.data();
    const qsizetype n = s.size();
    if (n < 5) return -1;
    const int h0 = c[0].isSpace() ? 0 : Digito(c[0]);
    const int h1 = Digito(c[1]), m0 = Digito(c[3]), m1 = Digito(c[4]);
    if (h0 < 0 || h1 < 0 || m0 < 0 || m1 < 0 || Digito(c[2]) >= 0) return -1;
    for (qsizetype k = 5; k < n; ++k)
        if (!c[k].isSpace()) return -1;
    const int h = h0 * 10 + h1, m = m0 * 10 + m1;
    return h < 24 && m < 60 ? h * 60 + m : -1;
}

// From clock time a to clock time b, b a day on when it is earlier.
inline int Duracao(int a, int b) { return b < a ? b + kDia - a : b - a; }

inline std::int64_t Noturno(std::int64_t e, std::int64_t s, std::int64_t ini, std::int64_t fim) {
    const std::int64_t d = std::min(s, fim) - std::max(e, ini);
    return d > 0 ? d : 0;
}

// An amount up to a positive tolerance is forgiven; a larger one stays whole.
inline std::int64_t Tolera(std::int64_t x, std::int64_t t) { return t > 0 && x <= t ? 0 : x; }

// The minutes beyond the last whole hour replaced by the first row that covers them.
std::int64_t Arredonda(std::int64_t q, const std::array<LinhaArredondamento, 6>& t) {
    std::int64_t r = q > 60 ? q % 60 : q;
    q -= r;
    for (const LinhaArredondamento& l : t)
        if (r <= l.ate) { r = l.igual; break; }
    return q + r;
}

// The rounding of a day total and its three segments (entry, interval, exit); `ordem` is the
// order in which a per-day change reaches the segments.
void ArredondaGrupo(std::int64_t& total, std::array<std::int64_t*, 3> ordem,
                    std::array<std::int64_t*, 3> segmentos,
                    const std::array<LinhaArredondamento, 6>& tabela, Aplicacao aplica) {
    int limites = 0;
    for (const LinhaArredondamento& l : tabela) limites += l.ate;
    if (limites <= 0 || total <= 0) return;
    if (aplica == Aplicacao::PorTurno) {
        for (std::int64_t* p : segmentos)
            if (*p > 0) {
                total -= *p;
                *p = Arredonda(*p, tabela);
                total += *p;
            }
        return;
    }
    const std::int64_t antes = total;
    total = Arredonda(total, tabela);
    const std::int64_t d = antes - total;
    if (d > 0) {
        AbateSegmentos(d, ordem[0], ordem[1], ordem[2]);
    } else if (d < 0) {
        for (std::int64_t* p : ordem)
            if (*p > 0) { *p -= d; break; }
    }
}

}  // namespace

// The day's punches (mMarcacoes, mQtdMarcacoes): the counted ones in slot order, holes
// skipped, each at its place in time, a punch earlier on the clock than the one before it a
// day on; an odd count gets its last punch again.
struct CalculoDia::Marcacoes {
    std::int64_t p[25];
    int n = 0;
    bool impar = false;  // the last punch was repeated to close the last pair
};

// The gaps between the punch pairs (mQtdIntervalos, mIntervaloMinutos), in pair order.
struct CalculoDia::Intervalos {
    std::int64_t minutos[11];
    int qtd = 0;
};

CalculoDia::CalculoDia(const RegraApontamento& regra, const EmpregadoDia& empregado,
                       OpcoesCalculoDia opcoes)
    : m_regra(regra), m_empregado(empregado), m_opcoes(opcoes) {}

ResultadoDia CalculoDia::calcula(const Apontamento& dia,
                                 const AfastamentoExecucao* afastamento) const {
    ResultadoDia r;
    calcula(dia, afastamento, r);
    return r;
}

void ZeraAcumuladores(ResultadoDia& r) {
    r.acumuladores = AcumuladoresDia{};
    r.marcacoesInvalidas = false;
}

void CalculoDia::calcula(const Apontamento& dia,
                         const AfastamentoExecucao* afastamento,
                         ResultadoDia& saida) const {
    ZeraAcumuladores(saida);
    saida.mObservacoes = dia.Observacoes;
    AcumuladoresDia& a = saida.acumuladores;

    const QDate& data = dia.DataApontamento;
    saida.dentroContrato = DentroDoContrato(data, m_empregado.DataAdmissao, m_empregado.RescisaoDataSaida);
    if (!saida.dentroContrato) return;  // every figure 0: the totals and rounding keep it so

    const Descanso descanso = classificaDia(dia, afastamento, saida.mObservacoes);
    const std::array<TextoCurto, 24>& batidas =
        m_opcoes.modo == ModoCalculo::Original ? dia.ApontOrig : dia.Apont;

    Marcacoes m;
    if (!Definido(batidas[0])) {
        if (descanso.ferias || descanso.outro) return;
        diaSemMarcacoes(dia, a);
        fechaDia(a, nullptr);
        return;
    }
    if (!CarregaMarcacoes(batidas, m)) {
        saida.marcacoesInvalidas = true;
        return;
    }
    if (m.impar && m_opcoes.balquine) {
        fechaDia(a, nullptr);
        return;
    }
    Intervalos intervalos;
    horasTrabalhadas(m, a, intervalos);
    if ((descanso.ferias && !m_opcoes.tembris) || descanso.outro) {
        descansoTrabalhado(dia, a);
        fechaDia(a, nullptr);
        return;
    }
    entradaSaida(dia, m, a);
    if (m_regra.apontaIntervalo) intervalo(dia, m, intervalos, a);
    fechaDia(a, &m);
}

// Whether the day is a rest day: vacation, or a day off, a holiday, a day without a scheduled
// entry or a leave. A leave found in this run counts as the mark it stands for, though the
// import wrote the day before the leave was registered: vacation as Ferias, any other as an
// "AF" text, which becomes the day's text.
CalculoDia::Descanso CalculoDia::classificaDia(const Apontamento& dia,
                                               const AfastamentoExecucao* afastamento,
                                               QString& observacoes) const {
    const AfastamentoExecucao* af =
        m_opcoes.modo == ModoCalculo::Importacao ? nullptr : afastamento;
    bool feriasAfastamento = false, outroAfastamento = false;
    if (af) {
        observacoes = TextoAfastamento(af->MotivoAfastamento);
        (af->MotivoAfastamento == QLatin1String("08") ? feriasAfastamento : outroAfastamento) = true;
    }
    Descanso d;
    d.ferias = Marca(dia.Ferias) || feriasAfastamento;
    d.outro = Marca(dia.Folga) || Marca(dia.Feriado) || !Definido(dia.Horario[0])
              || dia.Observacoes.startsWith(QLatin1String("AF")) || outroAfastamento;
    return d;
}

// A missed working day: one absence day, its hours (the rule's, else the schedule's) and, for
// a monthly-paid employee, the rule's compensation hours.
void CalculoDia::diaSemMarcacoes(const Apontamento& dia, AcumuladoresDia& a) const {
    const RegraApontamento& g = m_regra;
    a.mAcumFaltas = kUmDia;
    if (m_empregado.mensalista && g.horasDescontarCompensacao.minutos > 0)
        a.mAcumAtrasosSai = g.horasDescontarCompensacao.minutos;
    if (g.horasDescontarFalta.minutos >= 60) {
        a.mAcumFaltasEmHoras = g.horasDescontarFalta.minutos;
        return;
    }
    const QString* h = dia.Horario.data();
    const int h1 = Relogio(h[0]);
    std::int64_t previstos = 0;
    if (!Definido(h[1])) {
        if (Definido(h[3])) previstos = Duracao(h1, Relogio(h[3]));
    } else {
        previstos = Duracao(h1, Relogio(h[1]));
        if (Definido(h[2]) && Definido(h[3])) previstos += Duracao(Relogio(h[2]), Relogio(h[3]));
    }
    a.mAcumFaltasEmHoras = previstos;
}

// False when a punch is no time of day or the punches span 24 hours or more.
bool CalculoDia::CarregaMarcacoes(const std::array<TextoCurto, 24>& batidas, Marcacoes& m) const {
    int voltas = 0, anterior = -1;
    m.n = 0;
    for (const TextoCurto& s : batidas) {
        if (m.n > 0 && !Definido(s)) continue;
        const int h = HoraDoDia(s);
        if (h < 0) return false;
        if (h < anterior) ++voltas;
        anterior = h;
        m.p[m.n++] = h + std::int64_t(voltas) * kDia;
    }
    if (m.p[m.n - 1] - m.p[0] >= kDia) return false;
    m.impar = m.n % 2 != 0;
    if (m.impar) {
        m.p[m.n] = m.p[m.n - 1];
        ++m.n;
    }
    return true;
}

// The punch pairs: worked time by day and night, the gaps between pairs and the night premium
// with its factor and tolerance. The night window of the day; an early-start day (first
// punch before the night end on the clock) also meets the window that opened the evening
// before.
void CalculoDia::horasTrabalhadas(const Marcacoes& m, AcumuladoresDia& a,
                                  Intervalos& intervalos) const {
    const RegraApontamento& g = m_regra;
    const std::int64_t* p = m.p;
    const int n = m.n;
    std::int64_t ini = g.inicioAdNot.minutos, fim = g.fimAdNot.minutos;
    const std::int64_t fimDia = fim;
    if (fim < ini) fim += kDia;
    const bool madrugada = p[0] < g.fimAdNot.minutos;
    const bool descontaIntervalo = g.descontaIntervaloAdNot;

    std::int64_t adic = 0;
    auto antesDaJanela = [&](std::int64_t e, std::int64_t s) -> std::int64_t {
        return e < fimDia ? std::min(s, fimDia) - e : 0;
    };
    if (!descontaIntervalo) {
        const std::int64_t e = p[0], s = p[n - 1];
        if (s < ini) {
            adic = antesDaJanela(e, s);
        } else {
            adic = Noturno(e, s, ini, fim);
            if (madrugada) adic += Noturno(e, s, ini - kDia, fim - kDia);
        }
    }

    // The night worked time is every worked minute the premium takes, the early morning's
    // included, so that the day's and the night's shares add up to the worked time.
    std::int64_t trabalhadas = 0, noturnas = 0, ausentes = 0;
    intervalos.qtd = 0;
    for (int k = 0; k < n; k += 2) {
        const std::int64_t e = p[k], s = p[k + 1];
        trabalhadas += s - e;
        std::int64_t noite = Noturno(e, s, ini, fim);
        if (madrugada) noite += s < ini ? antesDaJanela(e, s) : Noturno(e, s, ini - kDia, fim - kDia);
        noturnas += noite;
        if (descontaIntervalo) adic += noite;
        if (k + 2 < n) {
            const std::int64_t lacuna = p[k + 2] - p[k + 1];
            ausentes += lacuna;
            intervalos.minutos[intervalos.qtd++] = lacuna;
        }
    }
    a.mAcumHorasTrabalhadas = trabalhadas;
    a.mAcumHorasTrabalhadasNoturna = noturnas;
    a.mAcumHorasAusentes = ausentes;
    a.mAcumHorasTotais = trabalhadas + ausentes;
    a.mAcumHorasTrabalhadasDiurna = trabalhadas - noturnas;

    if (adic > 0) {
        // The exact product meets the tolerance; then half up to a whole minute.
        const std::int64_t fator = g.acrescimoAdNot.dezMilesimos > 0 ? g.acrescimoAdNot.dezMilesimos : 10000;
        const std::int64_t exato = adic * fator;
        if (g.toleranciaAdNot > 0 && exato < std::int64_t(g.toleranciaAdNot) * 10000) adic = 0;
        else adic = (exato + 5000) / 10000;
    }
    a.mAcumAdicNoturno = adic;
}

// A worked rest day: the worked time, with the gaps unless the rule deducts the interval on
// such a day, is overtime.
void CalculoDia::descansoTrabalhado(const Apontamento& dia, AcumuladoresDia& a) const {
    const RegraApontamento& g = m_regra;
    const bool semIntervalo = dia.DiaSemana == QLatin1String("Sab") ? g.descontaIntervaloHESab
                              : dia.DiaSemana == QLatin1String("Dom") ? g.descontaIntervaloHEDom
                                                                      : g.descontaIntervaloHEFolga;
    a.mAcumHorasExtras =
        semIntervalo ? a.mAcumHorasTrabalhadas : a.mAcumHorasTrabalhadas + a.mAcumHorasAusentes;
    a.mAcumHorasExtrasNoturna = a.mAcumHorasTrabalhadasNoturna;
}

// Entry and exit against the schedule. A schedule time earlier on the clock than Horario1
// lies on the next day (a night shift).
void CalculoDia::entradaSaida(const Apontamento& dia, const Marcacoes& m,
                              AcumuladoresDia& a) const {
    const RegraApontamento& g = m_regra;
    const std::int64_t* p = m.p;
    const int n = m.n;
    const QString* hs = dia.Horario.data();
    const int h1 = Relogio(hs[0]);
    const bool temH2 = Definido(hs[1]), temH3 = Definido(hs[2]), temH4 = Definido(hs[3]);
    auto previsto = [&](const QString& t) -> std::int64_t {
        const int v = Relogio(t);
        return v < h1 ? v + kDia : v;
    };

    const std::int64_t primeira = p[0], ultima = p[n - 1];
    if (primeira > h1) {
        std::int64_t atraso = primeira - h1;
        if (n == 2 && temH4 && temH2 && temH3) {
            const std::int64_t i2 = previsto(hs[1]), i3 = previsto(hs[2]);
            if (i3 <= primeira) atraso -= i3 - i2;
            else if (i2 <= primeira) atraso -= primeira - i2;
        }
        a.mAcumAtrasosEnt = Tolera(std::max<std::int64_t>(atraso, 0), g.toleranciaAtrasoEnt);
    } else if (primeira < h1) {
        a.mAcumHorasExtrasEnt = Tolera(h1 - primeira, g.toleranciaHEEnt);
    }

    const std::int64_t saidaPrevista = temH4 ? previsto(hs[3]) : previsto(hs[1]);
    if (ultima > saidaPrevista) {
        a.mAcumHorasExtrasSai = Tolera(ultima - saidaPrevista, g.toleranciaHESaida);
    } else if (ultima < saidaPrevista) {
        std::int64_t atraso = saidaPrevista - ultima;
        if (g.apontaIntervalo && n < 4 && temH2 && temH3) {
            const std::int64_t i2 = previsto(hs[1]);
            std::int64_t i3 = previsto(hs[2]);
            if (ultima < i2) {
                if (i3 < i2) i3 += kDia;
                atraso -= i3 - i2;
            } else if (ultima < i3) {
                atraso -= i3 - ultima;
            }
        }
        a.mAcumAtrasosSai = Tolera(std::max<std::int64_t>(atraso, 0), g.toleranciaAtrasoSaida);
    }
}

// The interval against the schedule, when the rule charges it: the interval overtime of a
// two-punch day, else the flexible interval, the fixed interval or a schedule without interval
// times, with the coffee breaks and their allowance.
void CalculoDia::intervalo(const Apontamento& dia, const Marcacoes& m,
                           const Intervalos& intervalos, AcumuladoresDia& a) const {
    const RegraApontamento& g = m_regra;
    const std::int64_t* p = m.p;
    const int n = m.n;
    const QString* hs = dia.Horario.data();
    const int h1 = Relogio(hs[0]);
    const bool temH2 = Definido(hs[1]), temH3 = Definido(hs[2]);
    auto previsto = [&](const QString& t) -> std::int64_t {
        const int v = Relogio(t);
        return v < h1 ? v + kDia : v;
    };
    const std::int64_t primeira = p[0], ultima = p[n - 1];

    if (n == 2) {
        if (temH2 && temH3) {
            std::int64_t i2 = previsto(hs[1]), i3 = previsto(hs[2]);
            if (i2 < primeira) { i2 += kDia; i3 += kDia; }
            if (i3 < i2) i3 += kDia;
            if (ultima >= i2)
                a.mAcumHorasExtrasInt = Tolera(std::min(ultima, i3) - i2, g.toleranciaHEInt);
        }
        return;
    }
    const std::int64_t cafe = g.horasAbaterCafe.minutos;
    auto descontaCafe = [&] {
        if (cafe > 0) a.mAcumAtrasosInt = std::max<std::int64_t>(a.mAcumAtrasosInt - cafe, 0);
    };
    auto toleranciaCombinada = [&] {
        a.mAcumAtrasosInt =
            Tolera(a.mAcumAtrasosInt, std::int64_t(g.toleranciaAtrasoInt) + g.toleranciaAtrasoCafe);
    };
    auto cafeTolerado = [&](std::int64_t outros) {
        return g.toleranciaAtrasoCafe > 0 && g.toleranciaAtrasoCafe >= outros;
    };
    if (!temH2 || !temH3) {
        a.mAcumAtrasosInt = a.mAcumHorasAusentes;
        descontaCafe();
        toleranciaCombinada();
    } else if (g.intervaloFlexivel) {
        const std::int64_t previstoInt = Duracao(Relogio(hs[1]), Relogio(hs[2]));
        if (intervalos.qtd > 1) {
            // The interval is the longest gap, the first of equals.
            int escolhido = 0;
            for (int i = 1; i < intervalos.qtd; ++i)
                if (intervalos.minutos[i] > intervalos.minutos[escolhido]) escolhido = i;
            const std::int64_t gap = intervalos.minutos[escolhido];
            if (gap > previstoInt) {
                a.mAcumAtrasosInt = Tolera(gap - previstoInt, g.toleranciaAtrasoInt);
                a.mAcumHorasAusentes -= gap;
                if (cafeTolerado(a.mAcumHorasAusentes)) a.mAcumHorasAusentes = a.mAcumAtrasosInt;
                else a.mAcumAtrasosInt += a.mAcumHorasAusentes;
                descontaCafe();
            } else {
                if (gap < previstoInt)
                    a.mAcumHorasExtrasInt = Tolera(previstoInt - gap, g.toleranciaHEInt);
                a.mAcumHorasAusentes -= gap;
                if (!cafeTolerado(a.mAcumHorasAusentes)) a.mAcumAtrasosInt += a.mAcumHorasAusentes;
            }
        } else if (a.mAcumHorasAusentes > previstoInt) {
            a.mAcumAtrasosInt = a.mAcumHorasAusentes - previstoInt;
            descontaCafe();
            toleranciaCombinada();
        } else if (a.mAcumHorasAusentes < previstoInt) {
            a.mAcumHorasExtrasInt = Tolera(previstoInt - a.mAcumHorasAusentes, g.toleranciaHEInt);
        }
    } else {
        // The interval opens at the exit punch closest to Horario2 (all but the last).
        const std::int64_t i2 = previsto(hs[1]), i3 = previsto(hs[2]);
        int q = 1;
        if (n > 4) {
            std::int64_t menor = 9999;
            for (int j = 1; j <= n - 3; j += 2) {
                const std::int64_t d = p[j] > i2 ? p[j] - i2 : i2 - p[j];
                if (d < menor) { menor = d; q = j; }
            }
        }
        const std::int64_t outros = a.mAcumHorasAusentes - (p[q + 1] - p[q]);
        std::int64_t he = 0, at = 0;
        if (p[q] > i2) he = p[q] - i2;
        else if (p[q] < i2) at = i2 - p[q];
        if (p[q + 1] > i3) at += p[q + 1] - i3;
        else if (p[q + 1] < i3) he += i3 - p[q + 1];
        a.mAcumHorasExtrasInt = Tolera(he, g.toleranciaHEInt);
        a.mAcumAtrasosInt = Tolera(at, g.toleranciaAtrasoInt) + outros;
        descontaCafe();
    }
}

// The day totals, then the rounding; `m` holds the punches of a scheduled day (null
// otherwise), whose entry and exit overtime may lie in the night.
void CalculoDia::fechaDia(AcumuladoresDia& a, const Marcacoes* m) const {
    totaliza(a, m);
    ArredondaHorasExtras(a);
    ArredondaAtrasos(a);
}

void CalculoDia::totaliza(AcumuladoresDia& a, const Marcacoes* m) const {
    const RegraApontamento& g = m_regra;
    a.mAcumHorasExtras += a.mAcumHorasExtrasEnt + a.mAcumHorasExtrasInt + a.mAcumHorasExtrasSai;
    if (g.toleranciaHEDia > 0 && g.toleranciaHEDia >= a.mAcumHorasExtras)
        a.mAcumHorasExtras = a.mAcumHorasExtrasEnt = a.mAcumHorasExtrasInt = a.mAcumHorasExtrasSai = 0;

    if (a.mAcumHorasExtras > 0 && m && (a.mAcumHorasExtrasEnt > 0 || a.mAcumHorasExtrasSai > 0)) {
        // The night minutes of [first, + entry overtime] and [last − exit overtime, last], each
        // minute once, in the day's window and, on an early-start day, in the one before it.
        const std::int64_t* p = m->p;
        const int n = m->n;
        std::int64_t e1 = 0, s1 = 0, e2 = 0, s2 = 0;
        if (a.mAcumHorasExtrasEnt > 0) { e1 = p[0]; s1 = p[0] + a.mAcumHorasExtrasEnt; }
        if (a.mAcumHorasExtrasSai > 0) { e2 = p[n - 1] - a.mAcumHorasExtrasSai; s2 = p[n - 1]; }
        if (s1 > e1 && s2 > e2 && e2 < s1) { e1 = std::min(e1, e2); s1 = std::max(s1, s2); e2 = s2 = 0; }
        std::int64_t ini = g.inicioAdNot.minutos, fim = g.fimAdNot.minutos;
        if (fim < ini) fim += kDia;
        std::int64_t noite = Noturno(e1, s1, ini, fim) + Noturno(e2, s2, ini, fim);
        if (p[0] < g.fimAdNot.minutos)
            noite += Noturno(e1, s1, ini - kDia, fim - kDia) + Noturno(e2, s2, ini - kDia, fim - kDia);
        a.mAcumHorasExtrasNoturna += noite;
    }

    a.mAcumAtrasos += a.mAcumAtrasosEnt + a.mAcumAtrasosInt + a.mAcumAtrasosSai;
    if (g.toleranciaAtrasoDia > 0 && g.toleranciaAtrasoDia >= a.mAcumAtrasos)
        a.mAcumAtrasos = a.mAcumAtrasosEnt = a.mAcumAtrasosInt = a.mAcumAtrasosSai = 0;

    if (g.compensaAtrasoHEDia && a.mAcumAtrasos > 0 && a.mAcumHorasExtras > 0) {
        const std::int64_t at = a.mAcumAtrasos, he = a.mAcumHorasExtras;
        if (at > he) {
            a.mAcumHorasExtrasCompensado = he;
            a.mAcumAtrasos = at - he;
            a.mAcumHorasExtras = a.mAcumHorasExtrasEnt = a.mAcumHorasExtrasInt = a.mAcumHorasExtrasSai = 0;
            AbateSegmentos(he, &a.mAcumAtrasosEnt, &a.mAcumAtrasosInt, &a.mAcumAtrasosSai);
        } else if (he > at) {
            a.mAcumAtrasosCompensado = at;
            a.mAcumHorasExtras = he - at;
            a.mAcumAtrasos = a.mAcumAtrasosEnt = a.mAcumAtrasosInt = a.mAcumAtrasosSai = 0;
            AbateSegmentos(at, &a.mAcumHorasExtrasSai, &a.mAcumHorasExtrasInt, &a.mAcumHorasExtrasEnt);
        } else {
            a.mAcumHorasExtrasCompensado = he;
            a.mAcumAtrasosCompensado = at;
            a.mAcumHorasExtras = a.mAcumHorasExtrasEnt = a.mAcumHorasExtrasInt = a.mAcumHorasExtrasSai = 0;
            a.mAcumAtrasos = a.mAcumAtrasosEnt = a.mAcumAtrasosInt = a.mAcumAtrasosSai = 0;
        }
    }
}

// The overtime by the rule's table, per day (a change reaches the exit, interval and entry
// parts in that order) or per part.
void CalculoDia::ArredondaHorasExtras(AcumuladoresDia& a) const {
    ArredondaGrupo(a.mAcumHorasExtras,
                   {&a.mAcumHorasExtrasSai, &a.mAcumHorasExtrasInt, &a.mAcumHorasExtrasEnt},
                   {&a.mAcumHorasExtrasEnt, &a.mAcumHorasExtrasInt, &a.mAcumHorasExtrasSai},
                   m_regra.arredondaHE, m_regra.aplicaArredondamentoHE);
}

// The lateness likewise (entry, interval, exit), on a day without an absence.
void CalculoDia::ArredondaAtrasos(AcumuladoresDia& a) const {
    if (a.mAcumFaltas != 0) return;
    ArredondaGrupo(a.mAcumAtrasos,
                   {&a.mAcumAtrasosEnt, &a.mAcumAtrasosInt, &a.mAcumAtrasosSai},
                   {&a.mAcumAtrasosEnt, &a.mAcumAtrasosInt, &a.mAcumAtrasosSai},
                   m_regra.arredondaAtraso, m_regra.aplicaArredondamentoAtraso);
}

QString TextoAfastamento(const QString& motivo) {
    struct Texto { const char* codigo; const char* texto; };
    static const Texto textos[] = {
        {"02", "AF.ACID.TRABALH"}, {"03", "AF.SERV.MILITAR"}, {"04", "AF.LIC.GESTANTE"},
        {"05", "AF.DOENCA      "}, {"06", "AF.S/ATIVIDADE "}, {"07", "AF.P/+1 MOTIVO"},
        {"08", "FERIAS         "}};
    for (const Texto& t : textos)
        if (motivo == QLatin1String(t.codigo)) return QString::fromLatin1(t.texto);
    return QStringLiteral("AF.P/ MOTIVO:") + motivo;
}

const AfastamentoExecucao* AfastamentoDoDia(
    const QVector<AfastamentoExecucao>& afastamentos, int codigoEmpregado,
    const QDate& data) {
    for (const AfastamentoExecucao& a : afastamentos)
        if (a.CodigoEmpregado == codigoEmpregado && a.cobre(data)) return &a;
    return nullptr;
}

QString LinhaMarcacoesInvalidas(int codigoEmpregado, const QDate& data) {
    return QStringLiteral("Empregado: ") + QString::number(codigoEmpregado)
           + QStringLiteral(" - Marcações inválidas em ") + text::dmy(data)
           + QStringLiteral(".\r\n");
}

namespace {
// n / d rounded half up, d > 0.
std::int64_t MeioAcima(std::int64_t n, std::int64_t d) {
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}
}  // namespace

std::int64_t MultiplicaMeioAcima(std::int64_t minutos, Decimal4 fator) {
    return MeioAcima(minutos * fator.dezMilesimos, 10000);
}

std::int64_t AcrescentaPercentual(std::int64_t minutos, Decimal4 percentual) {
    return MeioAcima(minutos * (1000000 + percentual.dezMilesimos), 1000000);
}

void AbateSegmentos(std::int64_t r, std::int64_t* a, std::int64_t* b, std::int64_t* c) {
    for (std::int64_t* p : {a, b, c}) {
        if (r <= 0) break;
        if (*p <= 0) continue;
        if (*p > r) { *p -= r; r = 0; }
        else { r -= *p; *p = 0; }
    }
}

std::int64_t MinutosDiaBaseMensal(Decimal4 baseMensalHoras) {
    if (baseMensalHoras.dezMilesimos <= 0) return 440;
    return MeioAcima(baseMensalHoras.dezMilesimos * 2, 10000);
}

std::int64_t MinutosDSR(const RegraApontamento& regra, Decimal4 baseMensalHoras) {
    if (regra.horasDescontarDSR.cincoCaracteres) return regra.horasDescontarDSR.minutos;
    return MinutosDiaBaseMensal(baseMensalHoras);
}

} // namespace calculo

/*
 * Writes punches into an employee's day rows from the schedule's times, with small random shifts.
 * Executa reads the window's options, keeps the generator between employees and hands the rows to
 * GeraHorarioTrabalhado, which for a day within the contract either inserts the two interval
 * punches or writes the whole day. HoraValida has to accept a time before Hora and Minuto read it;
 * Quebra then draws the shift and one of three text functions applies it. Changed days are
 * reported through a callback that names the columns written.
 */
#include "HorarioTrabalhado.h"
#include "core/EmpregadosPeriodo.h"
#include "core/Globals.h"
#include "platform/text/Datas.h"
#include "platform/text/NumeroInicial.h"
#include <chrono>
#include <cmath>

namespace folha {

namespace {

using namespace apontamento;

bool Digitos(QStringView s) {
    return s.size() == 2 && s[0].isDigit() && s[1].isDigit() && s[0].unicode() < 128 && s[1].unicode() < 128;
}

// These read fixed positions, and toInt gives 0 for text that is no number, so a time must pass
// HoraValida first or it would count as midnight.
int Hora(QStringView t) { return t.mid(0, 2).toInt(); }
int Minuto(QStringView t) { return t.mid(3, 2).toInt(); }
int Instante(QStringView t) { return Hora(t) * 60 + Minuto(t); }

QString DoisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The interval punches between an entry and an exit punch, when both lie outside the
// interval (the times moved to the next day past midnight).
bool IntervaloCabe(const Apontamento& d, const QString& inicio, const QString& fim) {
    const int entrada = Instante(d.Apont[0]);
    int saida = Instante(d.Apont[1]);
    int i = Instante(inicio), f = Instante(fim);
    // Entry 22:00 (1320), exit 06:00 (360) and interval 02:00 to 03:00 (120 and 180): the exit
    // becomes 1800, the start 1560 and the end 1620, so the interval fits. The end is compared
    // with the start already moved, so the order of these steps matters.
    if (saida < entrada)
        saida += 1440;
    if (i < entrada)
        i += 1440;
    if (f < i)
        f += 1440;
    // Strict on both sides: an entry at the interval's start or an exit at its end does not fit.
    return entrada < i && saida > f;
}

bool Sim(const QString& s) { return s == QLatin1String("S"); }

// A slot holds something when it has more than one character besides blanks: a masked blank
// ("  .  ") holds nothing, any other text is kept.
bool Ocupado(QStringView t) { return t.trimmed().size() > 1; }

} // namespace

SorteioRelogio::SorteioRelogio()
    : m_gerador(std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count())) {}

double SorteioRelogio::sorteia() { return m_uniforme(m_gerador); }

OpcoesHorario OpcoesHorario::de(bool intervalo, const QString& justificativa, const QString& entrada,
                                const QString& intervaloQuebra, const QString& saida, bool tembris) {
    const auto valor = [](const QString& t) {
        return int(std::max(0.0, NumeroInicial(t.left(3), Brancos::Iniciais)));
    };
    OpcoesHorario o;
    o.intervalo = intervalo;
    o.justificativa = int(NumeroInicial(justificativa.left(4), Brancos::Iniciais));
    o.quebraEntrada = valor(entrada);
    o.quebraIntervalo = valor(intervaloQuebra);
    o.quebraSaida = valor(saida);
    o.tembris = tembris;
    return o;
}

bool HoraValida(QStringView t) {
    // The separator at index 2 is not looked at, so "08:00" and "08.00" both pass, and characters
    // after the fifth are ignored.
    if (t.size() < 5 || !Digitos(t.mid(0, 2)) || !Digitos(t.mid(3, 2)))
        return false;
    return Hora(t) <= 23 && Minuto(t) <= 59;
}

int Quebra(int n, bool metade, Sorteio& sorteio) {
    // A bound of 0 uses up no value of the generator, so later draws depend on which bounds are
    // set.
    if (n <= 0)
        return 0;
    // With n = 10, floor(11 * r) gives 0 to 10 evenly; for the interval, floor(5.5 * r) gives 0 to
    // 5, with 5 half as likely as the others. An odd bound rounds down: 5 gives at most 2, and 1
    // gives no shift.
    const double r = sorteio.sorteia();
    return int(std::floor(metade ? (n + 1) * r / 2 : (n + 1) * r));
}

QString AdiantaMinutos(const QString& t, int s) {
    // A shift that would leave the hour is dropped whole, not cut at 59: "11:55" with 10 stays
    // "11:55", while "12:00" with 7 gives "12:07".
    if (s == 0 || Minuto(t) + s > 59)
        return t.left(5);
    return t.left(3) + DoisDigitos(Minuto(t) + s);
}

QString AntecipaNaHora(const QString& t, int s) {
    // The same rule downwards: an interval ending on the full hour, such as "13:00", does not
    // move, while "13:15" with 10 gives "13:05".
    if (s == 0 || Minuto(t) - s < 0)
        return t.left(5);
    return t.left(3) + DoisDigitos(Minuto(t) - s);
}

QString AntecipaComHora(const QString& t, int s) {
    if (s == 0)
        return t.left(5);
    int hora = Hora(t), minuto = Minuto(t) - s;
    // "08:00" with 7 gives minute -7, which becomes 53 with hour 7, so "07:53"; "00:05" with 10
    // gives "23:55".
    if (minuto < 0) {
        minuto += 60;
        hora = hora == 0 ? 23 : hora - 1;  // stays on the same day row
    }
    return DoisDigitos(hora) + t.mid(2, 1) + DoisDigitos(minuto);
}

void GeraHorarioTrabalhado(std::span<Apontamento> dias, const QString& dataAdmissao,
                           const QString& rescisaoDataSaida, const QString& horarioSeg,
                           const OpcoesHorario& o, Sorteio& sorteio,
                           const std::function<void(Apontamento&, std::initializer_list<Coluna>)>& marca) {
    const QDate admissao = text::dateFromYmd(dataAdmissao);
    const QDate rescisao = text::dateFromYmd(rescisaoDataSaida);
    // The Monday times are five-character pieces without gaps, so the second one starts at 5 and
    // the third at 10.
    const QString inicioSeg = horarioSeg.mid(5, 5), fimSeg = horarioSeg.mid(10, 5);
    const auto slot = [](int n) { return Coluna(ColApont01 + n); };
    const auto jus = [](int n) { return Coluna(ColApontJus01 + n); };
    for (Apontamento& d : dias) {
        if (!DentroDoContrato(d.DataApontamento, admissao, rescisao))
            continue;
        const auto& h = d.Horario;
        auto& a = d.Apont;
        if (o.intervalo) {
            if (!HoraValida(a[0]) || !HoraValida(a[1]) || HoraValida(a[2]) || HoraValida(a[3]))
                continue;
            if (HoraValida(h[1]) && HoraValida(h[2])) {
                if (!IntervaloCabe(d, h[1], h[2]))
                    continue;
                // The exit moves to the fourth slot before the interval's start overwrites the
                // second. IntervaloCabe must also come earlier, since it reads the first two slots
                // as entry and exit.
                a[3] = a[1];
                a[1] = AdiantaMinutos(h[1], Quebra(o.quebraIntervalo, true, sorteio));
                a[2] = AntecipaNaHora(h[2], Quebra(o.quebraIntervalo, true, sorteio));
            } else if (o.tembris && (d.DiaSemana == QLatin1String("Sab") || d.DiaSemana == QLatin1String("Dom")) &&
                       HoraValida(inicioSeg) && HoraValida(fimSeg)) {
                if (!IntervaloCabe(d, inicioSeg, fimSeg))
                    continue;
                a[3] = a[1];
                // The Monday interval is written as it stands; no shift is drawn on this path.
                a[1] = inicioSeg;
                a[2] = fimSeg;
            } else {
                continue;
            }
            d.ApontJus[1] = d.ApontJus[2] = o.justificativa;
            marca(d, {slot(1), slot(2), slot(3), jus(1), jus(2)});
            continue;
        }

        if (d.Observacoes.startsWith(QLatin1String("AF")) || Sim(d.Ferias) || Sim(d.Folga) || Sim(d.Feriado))
            continue;
        if (!HoraValida(h[0]))
            continue;
        // The fourth schedule time decides the layout: with it the exit goes to the fourth slot;
        // without it the second time is itself the exit and not an interval start.
        const bool doisPeriodos = HoraValida(h[3]);
        const bool intervalo = doisPeriodos && HoraValida(h[1]);
        // A schedule lacking a time one of the punches needs gives no day.
        if ((intervalo && !HoraValida(h[2])) || (!doisPeriodos && !HoraValida(h[1])))
            continue;
        // Only a day none of whose four slots holds a punch, whichever the schedule writes: a
        // punch beside the generated ones would make a day nobody worked.
        if (Ocupado(a[0]) || Ocupado(a[1]) || Ocupado(a[2]) || Ocupado(a[3]))
            continue;
        // Draws run in the order entry, exit, interval start, interval end; with fixed generator
        // values, reordering these calls gives other punches.
        a[0] = AntecipaComHora(h[0], Quebra(o.quebraEntrada, false, sorteio));
        d.ApontJus[0] = o.justificativa;
        if (doisPeriodos) {
            a[3] = AdiantaMinutos(h[3], Quebra(o.quebraSaida, false, sorteio));
            d.ApontJus[3] = o.justificativa;
            if (intervalo) {
                a[1] = AdiantaMinutos(h[1], Quebra(o.quebraIntervalo, true, sorteio));
                a[2] = AntecipaNaHora(h[2], Quebra(o.quebraIntervalo, true, sorteio));
                d.ApontJus[1] = d.ApontJus[2] = o.justificativa;
                marca(d, {slot(0), slot(1), slot(2), slot(3), jus(0), jus(1), jus(2), jus(3)});
            } else {
                marca(d, {slot(0), slot(3), jus(0), jus(3)});
            }
        } else {
            a[1] = AdiantaMinutos(h[1], Quebra(o.quebraSaida, false, sorteio));
            d.ApontJus[1] = o.justificativa;
            marca(d, {slot(0), slot(1), jus(0), jus(1)});
        }
    }
}

CorpoHorarioTrabalhado::CorpoHorarioTrabalhado(FabricaSorteio fabrica) : m_fabrica(std::move(fabrica)) {}

void CorpoHorarioTrabalhado::Executa(ContextoConsole& ctx) {
    // The body stays installed and can serve several runs, so index 0 makes a fresh generator and
    // later employees go on drawing from it. The null test covers a call that starts at another
    // index.
    if (ctx.empregado == 0 || !m_sorteio)
        m_sorteio = m_fabrica ? m_fabrica() : std::make_unique<SorteioRelogio>();
    const EmpregadoConsole& e = ctx.empregadoAtual();
    const OpcoesRunConsole& w = ctx.opcoes;
    const OpcoesHorario o = OpcoesHorario::de(w.optGeraIntervalo, w.lstJustificativa, w.txtQuebraEnt,
                                              w.txtQuebraInt, w.txtQuebraSai, gEspecial.tembris);
    GeraHorarioTrabalhado(ctx.mRsApontamentos.de(e.CodigoEmpregado), e.DataAdmissao, e.RescisaoDataSaida,
                          ctx.mHorarioSeg, o, *m_sorteio,
                          [&](Apontamento& d, std::initializer_list<Coluna> colunas) { ctx.marcaAlterado(d, colunas); });
}

apontamento::Colunas CorpoHorarioTrabalhado::ColunasLidas(const ContextoConsole&) const {
    using namespace apontamento;
    // The day's kind and schedule, its remark, every punch (a day with one is left alone) and
    // the four reasons it writes beside the four punches.
    static const Colunas c = ColunasDe({ColDiaSemana, ColFeriado, ColFolga, ColFerias, ColObservacoes}) |
                             Serie(ColHorario1, 4) | Serie(ColApont01, 24) | Serie(ColApontJus01, 4);
    return c;
}

// An empty factory is accepted: Executa then makes a SorteioRelogio.
void InstalaHorarioTrabalhado(CorpoHorarioTrabalhado::FabricaSorteio fabrica) {
    InstalaCorpo(QLatin1Char('5'), std::make_shared<CorpoHorarioTrabalhado>(std::move(fabrica)));
}

} // namespace folha

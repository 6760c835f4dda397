/*
 * Moves a calculated day's overtime, lateness and absences to the hours bank and keeps the bank's
 * movements in memory. LancaBancoHoras first drops the day's automatic movements, then shifts the
 * figures the rule banks and posts one movement for each kind, and last sets the remark's mark.
 * The book groups movements by employee and Julian day, each with a flag telling stored from new,
 * and the next number on a day depends on what is left there, so removal has to come before
 * posting.
 */
#include "BancoHorasAutomatico.h"
#include "ColunasGravacao.h"
#include "platform/text/Text.h"
#include <algorithm>
#include <limits>
#include <tuple>

namespace calculo {

namespace {

constexpr int kLarguraObservacoes = 30;
// The leading space is part of the mark: it takes three of the 30 characters, leaving 27 for the
// text.
const QString kMarca = QStringLiteral(" BH");

// The day type: the bank settings' index and the position in AutorizacaoHE (1-based).
struct TipoDia {
    int indice = -1;
    int posicao = 0;
};

// A holiday wins over a day off, and both over the weekday: a holiday on a Sunday gives position
// 9, not 1. An unknown weekday text gives index -1, which callers must test before indexing the
// rule's settings.
TipoDia TipoDoDia(const Apontamento& d) {
    if (d.Feriado == QLatin1String("S")) return {DiaFer, 9};
    if (d.Folga == QLatin1String("S")) return {DiaFolga, 8};
    // The two arrays run in parallel, Sunday first, since i + 1 is also the position in
    // AutorizacaoHE.
    static const char* const dias[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    static const int indices[] = {DiaDom, DiaSeg, DiaTer, DiaQua, DiaQui, DiaSex, DiaSab};
    for (int i = 0; i < 7; ++i)
        if (d.DiaSemana == QLatin1String(dias[i])) return {indices[i], i + 1};
    return {};
}

bool Tratado(const OpcoesExecucao& op, Grupo g) { return GrupoMarcado(op, g); }

// Sequencia stays unset, as adiciona numbers the movement. Type "A" is what lets removeAutomaticos
// find it when the day is calculated again.
MovimentoBancoHoras Movimento(const Apontamento& d, const QString& historico,
                              std::int64_t credito, std::int64_t debito) {
    MovimentoBancoHoras m;
    m.CodigoEmpresa = d.CodigoEmpresa;
    m.CodigoEmpregado = d.CodigoEmpregado;
    m.Data = d.DataApontamento;
    m.Historico = historico;
    m.HorasCredito = credito;
    m.HorasDebito = debito;
    m.Tipo = QStringLiteral("A");
    return m;
}

} // namespace

LivroBancoHoras::LivroBancoHoras(const std::vector<MovimentoBancoHoras>& armazenados) {
    for (const MovimentoBancoHoras& m : armazenados)
        m_dias[{m.CodigoEmpregado, m.Data.toJulianDay()}].push_back({m, true});
    // Ordered by number, not by text; equal numbers keep the order they were loaded in.
    for (auto& [chave, v] : m_dias)
        std::stable_sort(v.begin(), v.end(), [](const Entrada& a, const Entrada& b) {
            return a.m.Sequencia.toInt() < b.m.Sequencia.toInt();
        });
}

std::vector<MovimentoBancoHoras> LivroBancoHoras::movimentos(int empregado, const QDate& data) const {
    std::vector<MovimentoBancoHoras> r;
    const auto it = m_dias.find({empregado, data.toJulianDay()});
    if (it != m_dias.end())
        for (const Entrada& e : it->second) r.push_back(e.m);
    return r;
}

std::vector<MovimentoBancoHoras> LivroBancoHoras::movimentos(int empregado) const {
    std::vector<MovimentoBancoHoras> r;
    // Keys sort by employee and then day, so the lowest possible day lands on the employee's first
    // date and the walk stops at the next employee.
    for (auto it = m_dias.lower_bound({empregado, std::numeric_limits<qint64>::min()});
         it != m_dias.end() && it->first.first == empregado; ++it)
        for (const Entrada& e : it->second) r.push_back(e.m);
    return r;
}

// Gaps are not filled: after 000001 and 000003 comes 4. A number freed at the top is used again,
// so a removed stored movement and a new one can share it.
int LivroBancoHoras::proximaSequencia(int empregado, const QDate& data) const {
    int maior = 0;
    const auto it = m_dias.find({empregado, data.toJulianDay()});
    if (it != m_dias.end())
        for (const Entrada& e : it->second) maior = std::max(maior, e.m.Sequencia.toInt());
    return maior + 1;
}

MovimentoBancoHoras LivroBancoHoras::adiciona(MovimentoBancoHoras m) {
    // Replaces whatever Sequencia the caller set, padded to six digits: 7 becomes 000007. Being
    // the highest, it can go at the end without sorting again.
    m.Sequencia = QStringLiteral("%1").arg(proximaSequencia(m.CodigoEmpregado, m.Data), 6, 10,
                                           QLatin1Char('0'));
    m_dias[{m.CodigoEmpregado, m.Data.toJulianDay()}].push_back({m, false});
    return m;
}

void LivroBancoHoras::removeAutomaticos(int empregado, const QDate& data, const QString& historico) {
    const auto it = m_dias.find({empregado, data.toJulianDay()});
    if (it == m_dias.end()) return;
    auto& v = it->second;
    // Only the movement's side is trimmed, so `historico` must come without outer spaces.
    std::erase_if(v, [&](const Entrada& e) {
        const bool sai = (e.m.Tipo == QLatin1String("A") || e.m.Tipo == QLatin1String("J")) &&
                         e.m.Historico.trimmed() == historico;
        if (sai && e.armazenado) m_removidos.push_back(e.m);
        return sai;
    });
}

std::vector<MovimentoBancoHoras> LivroBancoHoras::removidos() const {
    std::vector<MovimentoBancoHoras> r = m_removidos;
    // Removals pile up in the order the days were calculated, hence the sort.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) {
        return std::tuple(a.CodigoEmpregado, a.Data, a.Sequencia) <
               std::tuple(b.CodigoEmpregado, b.Data, b.Sequencia);
    });
    return r;
}

std::vector<MovimentoBancoHoras> LivroBancoHoras::novos() const {
    std::vector<MovimentoBancoHoras> r;
    for (const auto& [chave, v] : m_dias)
        for (const Entrada& e : v)
            if (!e.armazenado) r.push_back(e.m);
    return r;
}

std::vector<MovimentoBancoHoras> LivroBancoHoras::todos() const {
    std::vector<MovimentoBancoHoras> r;
    for (const auto& [chave, v] : m_dias)
        for (const Entrada& e : v) r.push_back(e.m);
    return r;
}

bool BancoHorasRoda(const OpcoesExecucao& op, const Apontamento& dia) {
    if (op.modo == QLatin1String("1")) return true;
    if (op.modo == QLatin1String("4")) return false;
    // Reads the excuse code as it stands, so the question must come before anything clears it.
    return !(dia.Justificativa > 0 && !op.importaSemHorario);
}

QString MarcaBancoHoras(const QString& observacoes, bool banco) {
    const QString t = observacoes.trimmed();
    // Starts from the untrimmed text: without a mark and without banking, the remark comes back
    // unchanged.
    QString base = observacoes;
    if (t == QLatin1String("BH")) base.clear();
    else if (t.endsWith(kMarca)) base = text::trimRight(t.chopped(kMarca.size()));
    if (!banco) return base;
    // An empty text gives " BH", which the "BH" test above recognizes next time, so marks never
    // pile up.
    return text::trimRight(base.trimmed().left(kLarguraObservacoes - kMarca.size())) + kMarca;
}

void LancaBancoHoras(const OpcoesExecucao& op, const Apontamento& dia,
                     const QString& autorizacaoHE, const RegraApontamento& regra,
                     AcumuladoresDia& a, QString& observacoes, LivroBancoHoras& livro) {
    // Calculating the day again replaces its movements.
    const std::pair<const QString*, Grupo> historicos[] = {{&kHistoricoHorasExtras, Grupo::HE},
                                                          {&kHistoricoFalta, Grupo::FA},
                                                          {&kHistoricoDSR, Grupo::DS},
                                                          {&kHistoricoAtrasos, Grupo::AT}};
    // Runs before the figures are looked at, so a day that no longer has overtime still loses its
    // old movement. DSR is cleared here but not posted below.
    for (const auto& [h, g] : historicos)
        if (Tratado(op, g)) livro.removeAutomaticos(dia.CodigoEmpregado, dia.DataApontamento, *h);

    if (a.mAcumHorasExtras > 0) {
        const TipoDia tipo = TipoDoDia(dia);
        // An "S" at the day's position keeps the overtime out of the bank, even under a rule that
        // banks all of it. A text too short for the position counts as not authorized.
        const bool autorizada = tipo.indice >= 0 && autorizacaoHE.size() >= tipo.posicao &&
                                autorizacaoHE.at(tipo.posicao - 1) == QLatin1Char('S');
        // What leaves the day's overtime leaves its segments too, the exit's first: a table
        // that posts by segment would otherwise pay the banked minutes again.
        std::int64_t tirado = 0;
        if (!autorizada) {
            if (regra.bhAutomaticoHETodas) {
                tirado = a.mAcumHorasExtras;
                a.mAcumHorasExtrasBH = tirado;
            } else if (tipo.indice >= 0 && regra.bancoHoras[tipo.indice].automatico) {
                const BancoHorasDia& b = regra.bancoHoras[tipo.indice];
                const int minimo = b.minimo.minutos, maximo = b.maximo.minutos;
                // The minimum must be exceeded, and then the whole overtime counts, not just the
                // excess; zero turns either limit off. With minimum 10 and maximum 120, 10 minutes
                // stay in the day, while 150 send 120 and leave 30.
                if (minimo <= 0 || a.mAcumHorasExtras > minimo) {
                    tirado = maximo > 0 && a.mAcumHorasExtras > maximo ? maximo : a.mAcumHorasExtras;
                    a.mAcumHorasExtrasBH = tirado;
                    // The percentage changes only the bank's credit; `tirado` keeps the plain
                    // minutes that leave the day.
                    if (b.percentual.dezMilesimos > 0)
                        a.mAcumHorasExtrasBH = AcrescentaPercentual(a.mAcumHorasExtrasBH, b.percentual);
                }
            }
        }
        if (tirado > 0) {
            a.mAcumHorasExtras -= tirado;
            AbateSegmentos(tirado, &a.mAcumHorasExtrasSai, &a.mAcumHorasExtrasInt, &a.mAcumHorasExtrasEnt);
        }
        if (a.mAcumHorasExtrasBH > 0 && Tratado(op, Grupo::HE))
            livro.adiciona(Movimento(dia, kHistoricoHorasExtras, a.mAcumHorasExtrasBH, 0));
    }
    if (a.mAcumAtrasos > 0) {
        if (regra.bhAutomaticoAtraso) {
            a.mAcumAtrasosBH = a.mAcumAtrasos;
            // The whole lateness moves, so the segments are simply zeroed with the total.
            a.mAcumAtrasos = a.mAcumAtrasosEnt = a.mAcumAtrasosInt = a.mAcumAtrasosSai = 0;
        }
        if (a.mAcumAtrasosBH > 0 && Tratado(op, Grupo::AT))
            livro.adiciona(Movimento(dia, kHistoricoAtrasos, 0, a.mAcumAtrasosBH));
    }
    if (a.mAcumFaltas > 0) {
        if (regra.bhAutomaticoFaltas) {
            // The bank takes the absence in hours, copied before both absence figures are zeroed.
            a.mAcumFaltasBH = a.mAcumFaltasEmHoras;
            a.mAcumFaltas = 0;
            a.mAcumFaltasEmHoras = 0;
        }
        if (a.mAcumFaltasBH > 0 && Tratado(op, Grupo::FA))
            livro.adiciona(Movimento(dia, kHistoricoFalta, 0, a.mAcumFaltasBH));
    }
    // The mark follows the figures, not the movements: an untreated history still marks the day,
    // and a day with nothing banked loses an earlier mark.
    observacoes = MarcaBancoHoras(observacoes, a.mAcumHorasExtrasBH + a.mAcumAtrasosBH + a.mAcumFaltasBH > 0);
}

} // namespace calculo

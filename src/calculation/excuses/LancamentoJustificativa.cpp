/*
 * Decides which days of a run an excuse entry can touch. DiasNoPeriodo cuts the entry's span to
 * the period, PassaFiltrosLancamento weighs the entry against the run's employee and structure,
 * and PassaFiltrosDia weighs it against one day row. None keeps state, and PassaFiltrosDia does
 * not look at the date, so its caller must hold the row to the span.
 */
#include "LancamentoJustificativa.h"
#include "platform/text/Datas.h"

namespace calculo {
namespace {

// "HH:MM" as "HHMM", the form in which the entry's window and the day's time compare.
QString HoraMinuto(const QString& horario) { return horario.mid(0, 2) + horario.mid(3, 2); }

} // namespace

bool EstruturaDeNo(const QString& estrutura) {
    const QString e = estrutura.trimmed();
    return !e.isEmpty() && e != QLatin1String("T");
}

std::optional<DiasLancamento> DiasNoPeriodo(const LancamentoJustificativa& l, const QDate& inicio,
                                            const QDate& fim) {
    if (l.Estado.trimmed() == QLatin1String("V"))
        return std::nullopt;
    const QString primeiro = l.DataApontamento.trimmed();
    QString ultimo = l.DataFinal.trimmed();
    // A last day that is not eight characters long, blank included, leaves the entry on its first
    // day alone.
    if (ultimo.size() != 8)
        ultimo = primeiro;
    // Year-first text sorts as the dates do: 20240128 to 20240203 in a February run is cut to 1 to
    // 3 February.
    const QString ini = text::ymd(inicio), fin = text::ymd(fim);
    if (primeiro > fin || ultimo < ini)
        return std::nullopt;
    DiasLancamento d{text::dateFromYmd(primeiro), text::dateFromYmd(ultimo)};
    if (primeiro < ini)
        d.inicio = inicio;
    if (ultimo > fin)
        d.fim = fim;
    if (!d.inicio.isValid() || !d.fim.isValid())
        return std::nullopt;
    return d;
}

bool PassaFiltrosLancamento(const LancamentoJustificativa& l, const OpcoesExecucao& o) {
    if (l.CodigoEmpregado > 0 && o.empregado && *o.empregado != l.CodigoEmpregado)
        return false;
    const QString e = l.EstruturaOrganizacional.trimmed();
    const QString s = o.estrutura.trimmed();
    // Either side may be the wider: a run on "12" keeps an entry for "1201", and the reverse.
    if (EstruturaDeNo(e) && !s.isEmpty())
        return e.startsWith(s) || s.startsWith(e);
    return true;
}

bool PassaFiltrosDia(const LancamentoJustificativa& l, const Apontamento& dia,
                     const OpcoesExecucao& o, const EstruturasEmpregados& empregados) {
    const QString estrutura = l.EstruturaOrganizacional.trimmed();
    // With an empty map the structure is not tested; otherwise an employee absent from it is
    // refused.
    if (l.CodigoEmpregado <= 0 && EstruturaDeNo(estrutura) && !empregados.isEmpty()) {
        const auto e = empregados.constFind(dia.CodigoEmpregado);
        if (e == empregados.constEnd() || !e->trimmed().startsWith(estrutura))
            return false;
    }
    // AplicacaoAbonos::aplica sets importaSemHorario on its copy of the options, so there a day
    // already coded still passes.
    if (o.modo == QLatin1String("2") && !o.importaSemHorario && dia.Justificativa > 0)
        return false;
    const QString de = l.EntradaInicio.trimmed(), ate = l.EntradaFim.trimmed();
    // The full-day window admits days without a first time; a narrower one needs it, both ends
    // included.
    if (de != QLatin1String("00:00") || ate != QLatin1String("23:59")) {
        if (dia.Horario[0].trimmed().isEmpty())
            return false;
        const QString h = HoraMinuto(dia.Horario[0]);
        if (h < HoraMinuto(de) || h > HoraMinuto(ate))
            return false;
    }
    if (l.CodigoEmpregado > 0 && l.CodigoEmpregado != dia.CodigoEmpregado)
        return false;
    return true;
}

} // namespace calculo

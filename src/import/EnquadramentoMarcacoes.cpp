#include "EnquadramentoMarcacoes.h"
#include "platform/text/Datas.h"
#include "PreparacaoEmpregado.h"
#include <algorithm>
#include <cstdlib>

namespace importacao {

namespace {

constexpr int kSlots = 24;
// How far after the schedule's end a punch of a later date still closes a night journey.
constexpr int kAlcanceNoturno = 360;

// The day's end: the exit, or the interval out when the exit has no hour.
int FimDoDia(const std::array<QString, 4>& h, bool horaCompleta) {
    const QStringView hora = QStringView(h[3]).left(2).trimmed();
    const bool temSaida = horaCompleta ? hora.size() == 2 : !hora.isEmpty();
    return MinutosDoTexto(temSaida ? h[3] : h[1]);
}

} // namespace

EnquadramentoMarcacoes::EnquadramentoMarcacoes(ContextoImportacao& ctx, const TabelasImportacao& tabelas,
                                               TabelaAuxiliar& auxiliar, const QString& sentidoEntrada)
    : m_ctx(ctx), m_auxiliar(auxiliar), m_sentidoEntrada(sentidoEntrada.trimmed()), m_escolha(tabelas) {}

void EnquadramentoMarcacoes::Enquadra(const EmpregadoExecucao& e, DadosEmpregado& emp, DadosDia& d) {
    const TabelaAuxiliar& linhas = m_auxiliar;
    const int fim = emp.mFaixa.fim;
    // The days of an employee come in order: the day after the last one is this day.
    const text::DateText textoData = d.data == m_diaSeguinte ? m_textoSeguinte : text::DateText(d.data);
    const QStringView data = textoData;
    const bool acessos = m_ctx.opcoes.modo == QLatin1String("3");
    m_diaSeguinte = d.data.addDays(1);
    m_textoSeguinte = text::DateText(m_diaSeguinte);
    const QStringView dataSeguinte = m_textoSeguinte;

    // The day's first staged punch: the badge's rows are in date and time order.
    int i = emp.mFaixa.primeira;
    for (int ate = fim; i < ate;) {
        const int meio = i + (ate - i) / 2;
        if (linhas.data(meio) < data)
            i = meio + 1;
        else
            ate = meio;
    }
    if (i >= fim || linhas.data(i) != data) return;

    int entrada = MinutosDoTexto(d.mHorarioDia[0]);
    int saida = FimDoDia(d.mHorarioDia, true);
    if (entrada == 0 && saida == 0) {
        entrada = MinutosDoTexto(d.mHorarioReferencia[0]);
        saida = FimDoDia(d.mHorarioReferencia, true);
    }
    d.mViraDia = saida < entrada;
    int saidaSeguinte = FimDoDia(d.mHorarioDia, false);
    if (saidaSeguinte == 0) saidaSeguinte = FimDoDia(d.mHorarioReferencia, false);

    // Punches the day before took across midnight, and repeats in the same minute.
    while (i < fim && linhas.salto(i) == 0) ++i;
    if (i >= fim || linhas.data(i) != data) return;

    int preenchidas = 0;
    int descartadas = 0;
    for (;;) {
        const qint64 salto = linhas.salto(i);
        qint64 limiteSalto = 1;
        bool candidata = true;
        if (!acessos && emp.mPrimeiroDia) {
            // On the period's first day a night journey does not take the end of the night
            // before; its first punch needs a whole journey's gap.
            if (d.mViraDia) {
                const int t = MinutosDoTexto(linhas.hora(i));
                if (std::abs(t - saida) < std::abs(t - entrada)) candidata = false;
                if (salto < emp.mDuracaoJornada || salto == TabelaAuxiliar::kPrimeiraDoCracha)
                    limiteSalto = emp.mDuracaoJornada;
            }
            if (candidata) emp.mPrimeiroDia = false;
        }
        if (candidata && salto >= limiteSalto) {
            if (preenchidas < kSlots) {
                d.mMarcacoes[static_cast<size_t>(preenchidas)] = linhas.hora(i);
                d.mRelogioMarcacao[static_cast<size_t>(preenchidas)] = linhas.relogio(i);
                ++preenchidas;
                m_auxiliar.marcaTomada(i);
            } else {
                ++descartadas;
            }
        }

        if (++i >= fim) break;
        const QString& dataProxima = linhas.data(i);
        if (dataProxima == data) continue;
        emp.mPrimeiroDia = false;
        if (acessos) break;
        // A journey crosses one midnight at most: a punch two dates on is another day's,
        // however near the night's end its time of day falls.
        if (dataProxima != dataSeguinte) break;
        const int t = MinutosDoTexto(linhas.hora(i));
        if (d.mViraDia && std::abs(t - saidaSeguinte) <= kAlcanceNoturno) continue;
        if (m_sentidoEntrada.isEmpty()) break;
        if (QStringView(linhas.sentido(i)).trimmed() == m_sentidoEntrada) break;
        // An exit closes the day's open pair.
        if (preenchidas % 2 == 1) continue;
        break;
    }

    if (descartadas > 0)
        m_ctx.relatorio.linhas << NomeDoEmpregado(e) +
                                      QStringLiteral(" - Dia %1: mais de 24 marcações, %2 não importada(s).")
                                          .arg(text::dmy(d.data))
                                          .arg(descartadas);

    if (emp.mQuantidadeHorarios > 1 && !acessos) m_escolha.Escolhe(emp, d);
}

} // namespace importacao

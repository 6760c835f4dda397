#include "ParesAcesso.h"
#include "core/Horas.h"
#include "platform/text/Text.h"
#include <algorithm>

namespace importacao {

ParesAcesso::ParesAcesso(ContextoImportacao& ctx, AcessosGravados& gravados)
    : m_ctx(ctx), m_gravados(gravados) {}

QVector<ParAcesso> ParesAcesso::forma(const EmpregadoExecucao& e, DadosDia& dia) {
    const ChaveDia chave{m_ctx.mTodasEmpresas ? e.CodigoEmpresa : m_ctx.opcoes.empresa,
                         e.CodigoEmpregado, dia.data};
    m_ctx.estado.mSequencia = 0;

    // A punch equal to the one before it (as read) is dropped, unless repeats are kept; the
    // rest are packed into the first slots with their clock numbers.
    if (!m_ctx.opcoes.importaSemHorario) {
        std::array<QString, 24> marcacoes{}, relogios{};
        int n = 0;
        for (int i = 0; i < 24; ++i) {
            const QString& m = dia.mMarcacoes[i];
            if (text::isBlank(m) || (i > 0 && m == dia.mMarcacoes[i - 1]))
                continue;
            dia.mMarcacoesTratadas[n] = m;
            marcacoes[n] = m;
            relogios[n] = dia.mRelogioMarcacao[i];
            ++n;
        }
        dia.mMarcacoes = marcacoes;
        dia.mRelogioMarcacao = relogios;
    }

    // The day's pairs stored by earlier imports: the same pair is not stored again.
    const QVector<ParAcesso> jaGravados = m_gravados.pares(chave);
    QVector<ParAcesso> novos;
    for (int i = 0; i < 24; ++i) {
        if (text::isBlank(dia.mMarcacoes[i]))
            continue;
        ParAcesso p;
        p.CodigoEmpresa = chave.CodigoEmpresa;
        p.CodigoEmpregado = chave.CodigoEmpregado;
        p.DataAcesso = dia.data;
        p.Entrada = dia.mMarcacoes[i];
        p.Saida = QStringLiteral(" ");
        if (i < 23 && !text::isBlank(dia.mMarcacoes[i + 1])) {
            p.Saida = dia.mMarcacoes[i + 1];
            // An exit before the entry falls on the next day.
            const qint64 d = Horas::deHorario(p.Saida).minutos() - Horas::deHorario(p.Entrada).minutos();
            p.TempoMinutos = int(d < 0 ? d + 1440 : d);
            dia.mMarcacoes[i + 1] = QString();
        }
        p.FuncaoRelogio = dia.mRelogioMarcacao[i];
        const QString entrada = text::trimBlanks(p.Entrada), saida = text::trimBlanks(p.Saida);
        if (std::any_of(jaGravados.begin(), jaGravados.end(), [&](const ParAcesso& g) {
                return text::trimBlanks(g.Entrada) == entrada && text::trimBlanks(g.Saida) == saida;
            }))
            continue;
        m_ctx.estado.mSequencia = m_gravados.ultimaSequencia(chave) + 1;
        p.Sequencia = QStringLiteral("%1").arg(m_ctx.estado.mSequencia, 6, 10, QLatin1Char('0'));
        m_gravados.adiciona(p);
        novos.push_back(p);
    }
    return novos;
}

} // namespace importacao

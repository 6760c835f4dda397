/*
 * Looks a day up in the holiday, day-off and leave tables, each match overwriting the observation
 * text of the one before, so a leave's text ends on top. AcertaObservacoes later rewrites that
 * text from the marks alone: a holiday within a "02" leave goes from "AF.ACID.TRABALH" back to
 * "FERIADO".
 */
#include "ClassificacaoDia.h"

namespace importacao {

namespace {
const QString kSim = QStringLiteral("S");
const QString kNao = QStringLiteral("N");
} // namespace

QString ClassificacaoDia::TextoAfastamento(const QString& motivo) {
    static const struct {
        const char* motivo;
        const char* texto;
    } kTextos[] = {
        {"02", "AF.ACID.TRABALH"}, {"03", "AF.SERV.MILITAR"}, {"04", "AF.LIC.GESTANTE"},
        {"05", "AF.DOENCA      "}, {"06", "AF.S/ATIVIDADE "}, {"07", "AF.P/+1 MOTIVO"},
        {"08", "FERIAS         "},
    };
    // Codes are compared as exact text: "2" does not match "02" and yields "AF.P/ MOTIVO:2".
    for (const auto& t : kTextos)
        if (motivo == QLatin1String(t.motivo)) return QString::fromLatin1(t.texto);
    return QStringLiteral("AF.P/ MOTIVO:") + motivo;
}

// The marks and the leave reason are reset here, but mObservacoes is not: an ordinary day keeps
// the text it came with.
void ClassificacaoDia::Classifica(const EmpregadoExecucao& e, DadosDia& d) const {
    const CalendarioPeriodo& cal = m_tabelas.calendario;
    d.mFeriado = kNao;
    if (cal.Feriado(e.CodigoEmpresa, d.data)) {
        d.mFeriado = kSim;
        d.mObservacoes = QStringLiteral("FERIADO");
    }
    d.mFolga = kNao;
    if (cal.Folga(e.CodigoEmpresa, e.CodigoEmpregado, d.data)) {
        d.mFolga = kSim;
        d.mHorarioDia.fill(QString());
        d.mObservacoes = QStringLiteral("FOLGA");
    }
    d.mFerias = kNao;
    d.mMotivoAfastamento.clear();
    // Of overlapping leaves the one that began first decides.
    for (const AfastamentoExecucao& a : m_tabelas.afastamentosDe(e.CodigoEmpresa, e.CodigoEmpregado)) {
        if (!a.cobre(d.data)) continue;
        d.mMotivoAfastamento = a.MotivoAfastamento;
        d.mObservacoes = TextoAfastamento(a.MotivoAfastamento);
        if (a.MotivoAfastamento == QLatin1String("08")) d.mFerias = kSim;
        // No dates are compared, so which leave wins rests on the order afastamentosDe returns
        // them in.
        break;
    }
}

void ClassificacaoDia::AcertaObservacoes(DadosDia& d) {
    if (d.mFeriado == kSim) d.mObservacoes = QStringLiteral("FERIADO");
    if (d.mFolga == kSim) d.mObservacoes = QStringLiteral("FOLGA");
    if (d.mFerias == kSim) d.mObservacoes = QStringLiteral("FERIAS");
}

} // namespace importacao

#pragma once
// The fitting of one employee's staged punches into the 24 slots of one day: the day's own
// punches in time order, a night journey's punches after midnight, an open pair closed by
// an exit after midnight; each punch taken is marked in the staging so that the next day
// skips it. With several candidate schedules the fitted punches then choose the day's
// schedule.
#include "ContextoImportacao.h"
#include "EscolheHorarioDia.h"
#include "TabelaAuxiliar.h"
#include "TabelasImportacao.h"
#include "platform/text/Datas.h"
#include <QDate>

namespace importacao {

class EnquadramentoMarcacoes {
public:
    // `sentidoEntrada`: the chosen layout's direction code of an entry punch (blank: the
    // file tells no direction). Reads the mode from ctx.opcoes; report lines go to
    // ctx.relatorio.
    EnquadramentoMarcacoes(ContextoImportacao& ctx, const TabelasImportacao& tabelas,
                           TabelaAuxiliar& auxiliar, const QString& sentidoEntrada);

    // Fits the punches of emp.mFaixa into d's slots for the day d.data. Punches past the
    // 24th are left untaken and reported (employee and day).
    void Enquadra(const EmpregadoExecucao& e, DadosEmpregado& emp, DadosDia& d);

private:
    ContextoImportacao& m_ctx;
    TabelaAuxiliar& m_auxiliar;
    QString m_sentidoEntrada;
    EscolheHorarioDia m_escolha;
    QDate m_diaSeguinte;                           // the day after the last day fitted
    text::DateText m_textoSeguinte{QDate()};       // and its text
};

} // namespace importacao

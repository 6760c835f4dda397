#pragma once
// The monthly movement's fixture over the console's company (ConsoleTeste.h): two event
// tables, three employees of January 2024 (10 monthly with fractional absences and overtime
// bands, 20 hourly, 30 with two tables and a "*" day), register numbers for the Contimatic
// layouts, and the movement rows each layout gives.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include <QStringList>

namespace consoleteste {

inline void CriaMovimentoTeste(db::Connection& c) {
    for (const char* t : {"1, 'T1', 50", "2, 'T2', 51"})
        c.exec(QStringLiteral("Insert into dnvEventosApontamento (Codigo, Descricao, EvAdicionalNoturno, "
                              "EvFaltasDiasDesc, EvFaltasHorasDesc, EvAtrasosDesc, CriterioHE, HESemLim1, "
                              "EvHESem1, HESemLim2, EvHESem2) values (%1, 12, 13, 16, 'D', 0.50, 4, 1.00, 5)")
                   .arg(QLatin1String(t)));
    struct E {
        int codigo;
        const char* pagamento;
        int tabela, tabela2, registro;
    };
    // 70, dismissed within January, is in every run of the month: he needs his number too.
    const E empregados[] = {{10, "1", 1, 0, 110}, {20, "5", 1, 0, 120}, {30, "1", 1, 2, 130},
                            {50, "1", 1, 0, 150}, {60, "1", 1, 0, 160}, {70, "1", 1, 0, 170}};
    for (const E& e : empregados)
        c.exec("Update dnvEmpregados Set RemuneracaoFormaPagamento = ?, EventoApontamento = ?, "
               "EventoApontamento1 = ?, NumeroRegistro = ? Where CodigoEmpregado = ?",
               {QString::fromLatin1(e.pagamento), e.tabela, e.tabela2, e.registro, e.codigo});
    struct D {
        int empregado, dia;
        const char* colunas;
        const char* valores;
    };
    const D dias[] = {
        {10, 8, "Faltas", "0.66"}, {10, 9, "Faltas", "0.66"}, {10, 10, "HorasExtras", "1.10"},
        {20, 8, "FaltasEmHoras", "1.30"}, {20, 9, "Atrasos", "0.15"},
        {30, 8, "AdicNoturno", "1.00"}, {30, 9, "AdicNoturno, FuncaoRelogio", "0.40, '*'"},
        {30, 10, "Apont01, HorasExtrasQtd1", "'08.00', 0.20"},  // no overtime: its pairs go
    };
    for (const D& d : dias)
        c.exec(QStringLiteral("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                              "DiaSemana, Feriado, Folga, Ferias, %1) values (1, %2, '202401%3', 'Seg', 'N', 'N', "
                              "'N', %4)")
                   .arg(QLatin1String(d.colunas))
                   .arg(d.empregado)
                   .arg(d.dia, 2, 10, QLatin1Char('0'))
                   .arg(QLatin1String(d.valores)));
}

// employee/event/reference/value/changed
inline const QStringList kMovimentoSoftBras{"10/4/30/0/N",  "10/5/40/0/N",   "10/12/132/0/N", "20/13/130/0/N",
                                            "20/16/15/0/N", "30/50/100/0/N", "30/51/40/0/N"};
inline const QStringList kMovimentoContimatic{"110/4/30/0/N",  "110/5/40/0/N",   "110/12/132/0/N", "120/13/130/0/N",
                                              "120/16/15/0/N", "130/50/100/0/N", "130/51/40/0/N"};

// The stored movement, a row "employee/event/reference/value/Alterado" each (hundredths).
inline QStringList MovimentoGravado(db::Connection& c) {
    db::Recordset rs(c);
    rs.open(QStringLiteral("Select CodigoEmpregado, CodigoEvento, Referencia, Valor, Alterado from "
                           "dnvMovimentoMensal Order by CodigoEmpregado, CodigoEvento"));
    QStringList l;
    for (; !rs.eof(); rs.moveNext())
        l << QStringLiteral("%1/%2/%3/%4/%5")
                 .arg(rs.integer("CodigoEmpregado"))
                 .arg(rs.integer("CodigoEvento"))
                 .arg(rs.cents("Referencia"))
                 .arg(rs.cents("Valor"))
                 .arg(rs.text("Alterado").trimmed());
    return l;
}

// Each stored day's pairs that hold a quantity or an event, in employee and date order:
// "day quantity:event ..." (hundredths), the day led by "employee/" when `comEmpregado`.
inline QStringList ParesGravados(db::Connection& c, bool comEmpregado = false) {
    db::Recordset rs(c);
    rs.open(QStringLiteral("Select * from dnvApontamentos Order by CodigoEmpregado, DataApontamento"));
    QStringList l;
    for (; !rs.eof(); rs.moveNext()) {
        QString s = rs.text("DataApontamento").right(2);
        if (comEmpregado)
            s = QStringLiteral("%1/").arg(rs.integer("CodigoEmpregado")) + s;
        for (int k = 1; k <= 4; ++k) {
            const qint64 q = rs.cents(QStringLiteral("HorasExtrasQtd%1").arg(k));
            const qint64 e = rs.integer(QStringLiteral("HorasExtrasEve%1").arg(k));
            if (q != 0 || e != 0)
                s += QStringLiteral(" %1:%2").arg(q).arg(e);
        }
        l << s;
    }
    return l;
}

} // namespace consoleteste
